/*
 * Checks the dark palette from AppPalette::dark. Every listed pair of text and background roles
 * must reach a contrast ratio of at least 4.5 in the active and inactive groups. A message box
 * drawn with the Fusion style must come out dark. luminance and contrast compute relative
 * luminance and contrast ratio as WCAG defines them.
 */
#include "ui/AppPalette.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyleFactory>
#include <QtTest>
#include <cmath>

namespace {

double luminance(const QColor& color) {
    const auto channel = [](double value) {
        // Turns an sRGB channel in 0..1 into linear light; for example 0.5 gives ((0.5 + 0.055) /
        // 1.055)^2.4, about 0.214.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
           0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double lighter = std::max(luminance(a), luminance(b));
    const double darker = std::min(luminance(a), luminance(b));
    // The ratio runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

class AppPaletteTest : public QObject {
    Q_OBJECT
private slots:
    void textIsReadableOnItsBackground_data() {
        // Roles are stored as int in the data columns and cast back to QPalette::ColorRole in the
        // test.
        QTest::addColumn<int>("text");
        QTest::addColumn<int>("background");
        using P = QPalette;
        const std::tuple<const char*, P::ColorRole, P::ColorRole> pairs[] = {
            {"window", P::WindowText, P::Window},
            {"field", P::Text, P::Base},
            {"alternate row", P::Text, P::AlternateBase},
            {"placeholder", P::PlaceholderText, P::Base},
            {"button", P::ButtonText, P::Button},
            {"selection", P::HighlightedText, P::Highlight},
            {"tooltip", P::ToolTipText, P::ToolTipBase},
            {"link in a field", P::Link, P::Base},
            {"link in a window", P::Link, P::Window},
            {"visited link", P::LinkVisited, P::Base},
        };
        for (const auto& [name, text, background] : pairs) {
            QTest::newRow(name) << int(text) << int(background);
        }
    }
    void textIsReadableOnItsBackground() {
        QFETCH(int, text);
        QFETCH(int, background);
        const QPalette palette = AppPalette::dark();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const double ratio = contrast(palette.color(group, QPalette::ColorRole(text)),
                                          palette.color(group, QPalette::ColorRole(background)));
            // On failure the message shows the ratio that was measured.
            QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
        }
    }

    // A message box opened by any screen is as dark as the window.
    void dialogsDrawInTheDarkLook() {
        // Fusion draws with the application palette, so the grabbed pixels show the palette's
        // colours.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(AppPalette::dark());
        QMessageBox box(QMessageBox::Question, QStringLiteral("Tidewell"),
                        QStringLiteral("Are you sure?"), QMessageBox::Yes | QMessageBox::No);
        box.resize(box.sizeHint());
        const QImage image = box.grab().toImage();
        // Pixel (2, 2) lies near the dialog's corner, on its window background, which must be
        // darker than 0.1.
        QVERIFY(luminance(image.pixelColor(2, 2)) < 0.1);
        auto* yes = box.button(QMessageBox::Yes);
        const QImage button = yes->grab().toImage();
        // Sampled at the button's horizontal middle, 3 pixels down, on the button face.
        QVERIFY(luminance(button.pixelColor(button.width() / 2, 3)) < 0.2);
    }
};

QTEST_MAIN(AppPaletteTest)
#include "AppPaletteTest.moc"
