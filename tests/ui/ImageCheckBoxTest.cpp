/*
 * Checks ImageCheckBox from the outside: which check state the accessibility layer reports for
 * each image name, how keys and the accessible toggle action reach its clicked signal, and whether
 * a focus ring is painted depending on how focus arrived. render paints the widget off screen so
 * that pixel colours can be read back.
 */
#include "ui/ImageCheckBox.h"

#include "ui/ModuleStyle.h"

#include <QAccessible>
#include <QImage>
#include <QtTest>

namespace {

// Starts from a fully transparent image, so any colour read back was painted by the box itself.
QImage render(ImageCheckBox& box) {
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    box.render(&image);
    return image;
}

} // namespace

class ImageCheckBoxTest : public QObject {
    Q_OBJECT
private slots:
    // A screen reader hears a named check box with the state its image shows.
    void screenReadersHearNameAndState() {
        // Each image name is paired with the state it should expose. For "halfsel" the interface
        // must report checked false and checkStateMixed true, so a partial state is never reported
        // as checked.
        const std::pair<const char*, Qt::CheckState> images[] = {
            {"sel", Qt::Checked}, {"halfsel", Qt::PartiallyChecked}, {"unsel", Qt::Unchecked}};
        for (const auto& [image, state] : images) {
            // A fresh box per row keeps one image's state from carrying into the next row.
            ImageCheckBox box(16);
            box.setAccessibleName(QStringLiteral("System Junk"));
            box.setImage(QLatin1String(image));
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&box);
            QCOMPARE(face->role(), QAccessible::CheckBox);
            QCOMPARE(face->text(QAccessible::Name), QStringLiteral("System Junk"));
            QCOMPARE(face->state().checked, state == Qt::Checked);
            QCOMPARE(face->state().checkStateMixed, state == Qt::PartiallyChecked);
        }
    }

    // Space, and a screen reader's toggle, each tick once; Enter is left to the page.
    void spaceAndTheToggleActionClickOnce() {
        ImageCheckBox box(16);
        int clicks = 0;
        connect(&box, &ImageCheckBox::clicked, &box, [&clicks] { ++clicks; });
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(clicks, 1);
        QAccessible::queryAccessibleInterface(&box)->actionInterface()->doAction(
            QAccessibleActionInterface::toggleAction());
        QCOMPARE(clicks, 2);
        // Enter is sent as a bare event rather than through keyClick, so isAccepted can be read
        // afterwards; left unaccepted, it can go on to whatever holds the box.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &enter);
        QVERIFY(!enter.isAccepted());
        QCOMPARE(clicks, 2);
    }

    // The ring shows when the keyboard brought the focus, never for the mouse.
    void focusRingFollowsTheKeyboard() {
        const std::pair<Qt::FocusReason, bool> reasons[] = {{Qt::TabFocusReason, true},
                                                            {Qt::MouseFocusReason, false}};
        for (const auto& [reason, ring] : reasons) {
            QWidget window;
            auto* box = new ImageCheckBox(16, &window);
            box->setGeometry(0, 0, 24, 24);
            box->setImage(QStringLiteral("unsel"));
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Focus is cleared first so that setFocus really moves focus and the given reason
            // takes effect.
            box->clearFocus();
            box->setFocus(reason);
            QTRY_VERIFY(box->hasFocus());
            // Pixel (12, 1) lies near the top edge of the 24 by 24 geometry, where the ring is
            // expected in the accent colour; a match must equal the row's flag.
            QCOMPARE(render(*box).pixelColor(12, 1) == ModuleStyle::accent(), ring);
        }
    }
};

QTEST_MAIN(ImageCheckBoxTest)
#include "ImageCheckBoxTest.moc"
