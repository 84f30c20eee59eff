/*
 * Tests BrightnessPopover against RecordingDisplays, which ScopedPlatform installs as the
 * platform's display brightness service for one scope. The tests check which display sets the
 * slider, which displays each slider move writes, the lowest level written, the disabled state
 * without displays, and the leave notice to the delegate.
 */
#include "ui/BrightnessPopover.h"

#include "platform/base/PlatformServices.h"
#include "platform/devices/DisplayBrightness.h"
#include "support/LogCapture.h"
#include "support/ScopedPlatform.h"
#include "ui/BrightnessPopoverDelegate.h"

#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <map>

namespace {

// Displays with a brightness each (none: the display does not answer); records every write
// as "NAME VALUE".
class RecordingDisplays : public DisplayBrightness {
public:
    // Displays in the order the popover is given them.
    std::vector<std::string> names;
    // A display missing from levels answers no brightness.
    std::map<std::string, double> levels;
    // Every write, in order, as "NAME VALUE".
    std::vector<std::string> writes;

    std::vector<std::string> displays() override { return names; }
    std::optional<double> brightness(const std::string& display) override {
        const auto found = levels.find(display);
        return found != levels.end() ? std::optional<double>(found->second) : std::nullopt;
    }
    std::string setBrightness(const std::string& display, double fraction) override {
        // Three significant digits, so 0.6 prints as "0.6" and 0.05 as "0.05".
        writes.push_back(display + " " + QString::number(fraction, 'g', 3).toStdString());
        // An empty string means success; the display named "refusing" answers with an error text.
        return display == "refusing" ? "Access denied" : "";
    }
};

// Copies the current services and replaces only the brightness service.
PlatformServices with(DisplayBrightness* displays) {
    PlatformServices services = PlatformServices::current();
    services.displayBrightness = displays;
    return services;
}

struct CountingHost : BrightnessPopoverDelegate {
    int exits = 0;
    void mouseExitForPopVC() override { ++exits; }
};

} // namespace

class BrightnessPopoverTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheFirstDisplayThatAnswersAndSetsEveryOne() {
        RecordingDisplays displays;
        displays.names = {"silent", "intel_backlight", "acpi_video0", "refusing"};
        displays.levels = {{"intel_backlight", 0.25}, {"acpi_video0", 0.9}, {"refusing", 0.5}};
        ScopedPlatform platform(with(&displays));
        LogCapture log;
        BrightnessPopover popover;
        // changeLightValue reads the displays' brightness into the slider.
        popover.changeLightValue();
        auto* slider = popover.findChild<QSlider*>(QStringLiteral("mySoundSlider"));
        // "silent" answers nothing, so the first answering display, intel_backlight at 0.25, sets
        // the slider. The slider is in thousandths, so 0.25 gives 250.
        QCOMPARE(slider->value(), 250);
        // Loading the value into the slider writes nothing back.
        QVERIFY(displays.writes.empty());
        slider->setValue(600);
        // 600 becomes 0.6 on each display that answered a read; "silent" gets no write.
        QCOMPARE(displays.writes, (std::vector<std::string>{"intel_backlight 0.6",
                                                            "acpi_video0 0.6", "refusing 0.6"}));
        QVERIFY(log.contains("failed to get brightness of display silent"));
        // A refused write is logged with its reason, and the other displays are still written.
        QVERIFY(log.contains("Failed to set brightness of display refusing (Access denied)"));
    }

    // Darken, or the slider pulled to the bottom, leaves the panel lit: 0 turns some off.
    void darkeningStopsAtTheLowestVisibleLevel() {
        // Two ways to darken: the popover's button and the slider pulled to 0.
        const std::function<void(BrightnessPopover&)> darkeners[] = {
            [](BrightnessPopover& popover) {
                popover.findChild<QPushButton*>(QStringLiteral("closeSoundButton"))->click();
            },
            [](BrightnessPopover& popover) {
                popover.findChild<QSlider*>(QStringLiteral("mySoundSlider"))->setValue(0);
            },
        };
        for (const auto& darken : darkeners) {
            RecordingDisplays displays;
            displays.names = {"intel_backlight", "acpi_video0"};
            displays.levels = {{"intel_backlight", 0.5}, {"acpi_video0", 0.5}};
            ScopedPlatform platform(with(&displays));
            BrightnessPopover popover;
            popover.changeLightValue();
            darken(popover);
            // Both ways write 0.05 to every display, never 0.
            QCOMPARE(displays.writes,
                     (std::vector<std::string>{"intel_backlight 0.05", "acpi_video0 0.05"}));
        }
    }

    void withoutABacklightThePopoverIsDisabled() {
        RecordingDisplays displays;
        // With no displays, get_brightness reports -1.0, and both controls end up disabled.
        ScopedPlatform platform(with(&displays));
        QCOMPARE(BrightnessPopover::get_brightness(), -1.0);
        BrightnessPopover popover;
        popover.changeLightValue();
        QVERIFY(!popover.findChild<QSlider*>(QStringLiteral("mySoundSlider"))->isEnabled());
        QVERIFY(!popover.findChild<QPushButton*>(QStringLiteral("closeSoundButton"))->isEnabled());
    }

    void leavingThePopoverTellsTheHost() {
        CountingHost host;
        BrightnessPopover popover;
        popover.setBrightnessPopoverDelegate(&host);
        QEvent leave(QEvent::Leave);
        // sendEvent delivers the Leave event at once, so the delegate has been told by the next
        // line.
        QApplication::sendEvent(&popover, &leave);
        QCOMPARE(host.exits, 1);
    }
};

QTEST_MAIN(BrightnessPopoverTest)
#include "BrightnessPopoverTest.moc"
