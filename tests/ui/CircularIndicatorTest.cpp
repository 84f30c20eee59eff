/*
 * Tests CircularIndicator, a round button with a progress ring, a caption and a hover fill. The
 * tests click it by mouse, by keys and by an accessibility press, and check its scanning state and
 * what it reports to its delegate. Its drawing is checked by rendering it to an image and sampling
 * pixels against fixed colours. The helpers assume the button's centre is at (40, 40).
 */
#include "ui/CircularIndicator.h"

#include "ui/CircularIndicatorDelegate.h"
#include "ui/ModuleStyle.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QImage>
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace {

// Records each value handed to buttonAction, in order.
class RecordingDelegate : public CircularIndicatorDelegate {
public:
    void buttonAction(bool isScaning) override { calls.append(isScaning); }
    QList<bool> calls;
};

// Expected colours of the progress arc, the hover fill and the caption, compared with a tolerance
// by near.
const QColor kArcColor(29, 130, 252);
const QColor kHoverColor(37, 47, 57);
const QColor kCaptionColor(175, 191, 207);
const QChar kFullBlock(0x2588);

// Renders onto a transparent ARGB image, so pixels the button does not paint stay transparent.
QImage renderButton(CircularIndicator& button) {
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    button.render(&image);
    return image;
}

// Compares red, green and blue within the tolerance and ignores alpha.
bool near(QColor actual, QColor expected, int tolerance = 12) {
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// The point on the progress ring (radius 34 around the centre) at a clock angle in degrees,
// 0 being twelve o'clock and angles growing clockwise.
QPoint onRing(double clockDegrees) {
    const double radians = clockDegrees * std::numbers::pi / 180.0;
    // For example, 0 degrees gives (40, 6) and 90 degrees gives (74, 40).
    return QPoint(qRound(40.0 + 34.0 * std::sin(radians)), qRound(40.0 - 34.0 * std::cos(radians)));
}

void hover(CircularIndicator& button) {
    // The enter event puts the pointer at the button's centre.
    QEnterEvent enter(QPointF(40, 40), QPointF(40, 40), QPointF(40, 40));
    QCoreApplication::sendEvent(&button, &enter);
}

} // namespace

class CircularIndicatorTest : public QObject {
    Q_OBJECT
private slots:
    void clickRules_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("notScan");
        QTest::addColumn<bool>("scaningBefore");
        QTest::addColumn<bool>("scaningAfter");
        QTest::addColumn<QList<bool>>("reported");
        // A disabled button neither changes nor reports. An enabled scanning button toggles and
        // reports its new state. An enabled button with notScan keeps its state and reports that
        // state.
        QTest::newRow("disabled idle") << false << false << false << false << QList<bool>{};
        QTest::newRow("disabled scanning") << false << false << true << true << QList<bool>{};
        QTest::newRow("disabled plain") << false << true << false << false << QList<bool>{};
        QTest::newRow("idle starts") << true << false << false << true << QList<bool>{true};
        QTest::newRow("scanning stops") << true << false << true << false << QList<bool>{false};
        QTest::newRow("plain idle") << true << true << false << false << QList<bool>{false};
        QTest::newRow("plain scanning") << true << true << true << true << QList<bool>{true};
    }
    void clickRules() {
        QFETCH(bool, enabled);
        QFETCH(bool, notScan);
        QFETCH(bool, scaningBefore);
        QFETCH(bool, scaningAfter);
        QFETCH(QList<bool>, reported);
        // The mouse, the keyboard and a screen reader's press all take the same path.
        const std::pair<const char*, std::function<void(CircularIndicator&)>> ways[] = {
            {"mouse",
             [](auto& b) {
                 QTest::mouseClick(&b, Qt::LeftButton, {}, QPoint(40, 40));
             }},
            {"Space",
             [](auto& b) {
                 QTest::keyClick(&b, Qt::Key_Space);
             }},
            {"Enter",
             [](auto& b) {
                 QTest::keyClick(&b, Qt::Key_Return);
             }},
            {"screen reader",
             [](auto& b) {
                 QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&b);
                 // The screen reader's press goes through the accessible interface's press action.
                 face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
             }},
        };
        for (const auto& [way, act] : ways) {
            // A fresh button and delegate for each way, so reports never add up across ways.
            CircularIndicator button;
            RecordingDelegate delegate;
            button.setDelegate(&delegate);
            button.setIsEnd(enabled);
            button.setNotScan(notScan);
            button.setIsScaning(scaningBefore);

            act(button);

            QVERIFY2(button.isScaning() == scaningAfter, way);
            QVERIFY2(delegate.calls == reported, way);
        }
    }

    void screenReadersKnowAButtonByItsCaption() {
        CircularIndicator button;
        button.setTextStr(QStringLiteral("Scan"));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        QVERIFY(face != nullptr);
        QCOMPARE(face->role(), QAccessible::Button);
        // The accessible name is the caption text, and the button can take focus.
        QCOMPARE(face->text(QAccessible::Name), QStringLiteral("Scan"));
        QVERIFY(face->state().focusable);
    }

    // The ring shows when the keyboard brought the focus, never for the mouse or a new window.
    void focusRingFollowsTheKeyboard() {
        const std::pair<Qt::FocusReason, bool> reasons[] = {{Qt::TabFocusReason, true},
                                                            {Qt::BacktabFocusReason, true},
                                                            {Qt::MouseFocusReason, false},
                                                            {Qt::ActiveWindowFocusReason, false}};
        for (const auto& [reason, ring] : reasons) {
            QWidget window;
            ModuleStyle::usePageColours(window);
            auto* button = new CircularIndicator(&window);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Focus is cleared first, so setFocus really changes focus with the given reason.
            button->clearFocus();
            button->setFocus(reason);
            QTRY_VERIFY(button->hasFocus());
            const bool drawn =
                near(renderButton(*button).pixelColor(40, 1), ModuleStyle::accent(), 40);
            QCOMPARE(drawn, ring);
        }
    }

    void clickWithoutDelegateStillToggles() {
        CircularIndicator button;
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(40, 40));
        // Without a delegate a click still toggles scanning; there is just no one to report to.
        QVERIFY(button.isScaning());
    }

    void pressDraggedOffIsNoClick() {
        CircularIndicator button;
        RecordingDelegate delegate;
        button.setDelegate(&delegate);
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 40));
        // The release at x 120 is outside the button, so the press counts as no click.
        QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(120, 40));
        QVERIFY(!button.isScaning());
        QVERIFY(delegate.calls.isEmpty());
    }

    // isEnd is the widget's enabled state, whichever name sets it.
    void enablementIsOneFlag() {
        QWidget parent;
        auto* button = new CircularIndicator(&parent);
        button->setEnabled(false);
        QVERIFY(!button->isEnd());
        button->setIsEnd(true);
        QVERIFY(button->isEnabled());
        parent.setEnabled(false);
        // Disabling the parent makes isEnd false too, so isEnd follows the widget's effective
        // enabled state.
        QVERIFY(!button->isEnd());
        parent.setEnabled(true);
        QVERIFY(button->isEnd());
    }

    void percentageIsClamped_data() {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("stored");
        QTest::newRow("inside") << 0.3 << 0.3;
        QTest::newRow("below") << -0.5 << 0.0;
        QTest::newRow("above") << 1.5 << 1.0;
        // NaN is stored as 0.
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    }
    void percentageIsClamped() {
        QFETCH(double, given);
        QFETCH(double, stored);
        CircularIndicator button;
        button.setPercentage(given);
        QCOMPARE(button.percentage(), stored);
    }

    void progressArc_data() {
        QTest::addColumn<bool>("scaning");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<double>("clockDegrees");
        QTest::addColumn<bool>("arcDrawn");
        // The arc starts at twelve o'clock and runs clockwise for percentage × 360 degrees. A
        // quarter covers 0 to 90, so 45 is inked while 135 and 315 are not. Three quarters reaches
        // 270, so 225 is inked and 315 is not. A full ring covers every angle, zero covers none,
        // and a button that is not scanning draws no arc.
        QTest::newRow("quarter, half past one") << true << 0.25 << 45.0 << true;
        QTest::newRow("quarter, half past ten") << true << 0.25 << 315.0 << false;
        QTest::newRow("quarter, half past four") << true << 0.25 << 135.0 << false;
        QTest::newRow("three quarters, half past seven") << true << 0.75 << 225.0 << true;
        QTest::newRow("three quarters, half past ten") << true << 0.75 << 315.0 << false;
        QTest::newRow("full, half past ten") << true << 1.0 << 315.0 << true;
        QTest::newRow("zero, half past one") << true << 0.0 << 45.0 << false;
        QTest::newRow("not scanning") << false << 0.5 << 45.0 << false;
    }
    void progressArc() {
        QFETCH(bool, scaning);
        QFETCH(double, percentage);
        QFETCH(double, clockDegrees);
        QFETCH(bool, arcDrawn);
        CircularIndicator button;
        button.setIsScaning(scaning);
        button.setPercentage(percentage);

        // The sample point is on the ring's radius of 34 at the given clock angle.
        const QColor pixel = renderButton(button).pixelColor(onRing(clockDegrees));

        QCOMPARE(near(pixel, kArcColor), arcDrawn);
    }

    void hoverFill_data() {
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("scaning");
        QTest::addColumn<bool>("filled");
        QTest::newRow("hovered") << true << true << false << true;
        QTest::newRow("not hovered") << false << true << false << false;
        QTest::newRow("disabled") << true << false << false << false;
        QTest::newRow("scanning") << true << true << true << false;
    }
    void hoverFill() {
        QFETCH(bool, entered);
        QFETCH(bool, enabled);
        QFETCH(bool, scaning);
        QFETCH(bool, filled);
        CircularIndicator button;
        button.setIsEnd(enabled);
        button.setIsScaning(scaning);
        if (entered) {
            hover(button);
        }

        // Below the caption, inside every ring.
        const QColor face = renderButton(button).pixelColor(40, 60);

        // The colour must match exactly; the fill shows only when the button is hovered, enabled
        // and not scanning.
        QCOMPARE(face == kHoverColor, filled);
    }

    void leavingClearsHover() {
        CircularIndicator button;
        hover(button);
        QVERIFY(button.isEntered());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QVERIFY(!button.isEntered());
        // After leaving, the face no longer shows the hover fill.
        QVERIFY(renderButton(button).pixelColor(40, 60) != kHoverColor);
    }

    // Solid block glyphs, more than fit the caption box even squeezed, fill it so that its
    // colour and clipping can be read off. Which face draws them, and how wide and tall they
    // are, depends on the fonts installed, so only the box is taken as given.
    void captionIsDrawnInItsBoxOnly() {
        CircularIndicator button;
        // 24 block characters are more than the caption box can hold.
        button.setTextStr(QString(24, kFullBlock));
        const QImage image = renderButton(button);
        // The caption box spans x 10 to 69 and y 31 to 49.
        const QRect box(10, 31, 60, 19);

        // Inside the idle ring, whose inner edge is 34.5 pixels from the centre; the
        // antialiased rim outside blends with what lies behind the widget.
        const auto insideRing = [](int x, int y) {
            // Measured from the pixel's centre and kept under 33, clear of the ring's inner edge
            // at 34.5.
            return QLineF(40, 40, x + 0.5, y + 0.5).length() < 33;
        };
        QRect inked;
        bool solid = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The loose tolerance of 40 catches the antialiased edges of glyphs. solid then
                // needs at least one pixel within 2 of the caption colour.
                if (insideRing(x, y) && near(pixel, kCaptionColor, 40)) {
                    inked |= QRect(x, y, 1, 1);
                    solid = solid || near(pixel, kCaptionColor, 2);
                }
            }
        }

        QVERIFY(solid);
        const QString ink = QString::asprintf("ink at %d,%d %dx%d", inked.x(), inked.y(),
                                              inked.width(), inked.height());
        QVERIFY2(box.contains(inked), qPrintable(ink));
        // Cut at both sides rather than shrunk to fit, and centred on the middle line.
        QVERIFY(inked.left() <= box.left() + 1 && inked.right() >= box.right() - 1);
        // The ink spans row 40, the button's middle line.
        QVERIFY(inked.top() < 40 && inked.bottom() > 40);
    }
};

QTEST_MAIN(CircularIndicatorTest)
#include "CircularIndicatorTest.moc"
