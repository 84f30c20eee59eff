/*
 * A 1000-tick slider drives display brightness from 0 to 1 through the platform's
 * DisplayBrightness service. Reads return the first display that answers. Writes go to every
 * display that answers a read and never go below 0.05. Without the service, reads give −1 and
 * writes do nothing.
 */
#include "ui/BrightnessPopover.h"

#include "common/Log.h"
#include "platform/base/PlatformServices.h"
#include "platform/devices/DisplayBrightness.h"
#include "ui/BrightnessPopoverDelegate.h"

#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

constexpr int kTicks = 1000;
// Some built-in panels turn fully off at 0, leaving no way to see the screen to undo it.
constexpr double kLowestVisible = 0.05;

// May be null when the platform offers no brightness service.
DisplayBrightness* displays() {
    return PlatformServices::current().displayBrightness;
}

// A failed read is logged and returned as an empty optional.
std::optional<double> brightnessOf(DisplayBrightness& source, const std::string& display) {
    const auto value = source.brightness(display);
    if (!value) {
        Log::write("failed to get brightness of display %s", display.c_str());
    }
    return value;
}

} // namespace

BrightnessPopover::BrightnessPopover(QWidget* parent)
    : SliderPopover(kTicks, tr("Darken"), parent) {
    mySoundSlider->setAccessibleName(tr("Brightness"));
    setButtonImage(QStringLiteral("ic_brightness"));
    connect(mySoundSlider, &QSlider::valueChanged, this, &BrightnessPopover::changeLight);
    connect(closeSoundButton, &QPushButton::clicked, this,
            &BrightnessPopover::closeLightButtonAction);
}

double BrightnessPopover::get_brightness() {
    DisplayBrightness* source = displays();
    if (source == nullptr) {
        return -1;
    }
    for (const std::string& display : source->displays()) {
        if (const auto value = brightnessOf(*source, display)) {
            return *value;
        }
    }
    return -1;
}

void BrightnessPopover::set_brightness(float value) {
    DisplayBrightness* source = displays();
    if (source == nullptr) {
        return;
    }
    for (const std::string& display : source->displays()) {
        // Displays that cannot be read are skipped, not written.
        if (!brightnessOf(*source, display)) {
            continue;
        }
        // An empty reason means success; a failure is logged and the loop goes on to the next
        // display.
        if (const std::string reason = source->setBrightness(display, value); !reason.empty()) {
            Log::write("Failed to set brightness of display %s (%s)", display.c_str(),
                       reason.c_str());
        }
    }
}

void BrightnessPopover::changeLightValue() {
    const double value = get_brightness();
    Log::write("soundValue  ----  %f", value);
    // −1 (no display answered) disables both the slider and the darken button.
    mySoundSlider->setEnabled(value >= 0);
    closeSoundButton->setEnabled(value >= 0);
    // E.g. 0.734 shows 734 ticks; −1 is raised to 0 and shows 0.
    showTicks(static_cast<int>(std::lround(std::max(value, 0.0) * kTicks)));
}

void BrightnessPopover::changeLight(int ticks) {
    // E.g. 500 ticks sets 0.5; 20 ticks gives 0.02, raised to 0.05.
    set_brightness(
        static_cast<float>(std::max(static_cast<double>(ticks) / kTicks, kLowestVisible)));
}

void BrightnessPopover::closeLightButtonAction() {
    // Darkening shows lround(0.05 × 1000) = 50 ticks and sets 0.05.
    showTicks(static_cast<int>(std::lround(kLowestVisible * kTicks)));
    set_brightness(static_cast<float>(kLowestVisible));
}

void BrightnessPopover::mouseExitForPopView() {
    // Without a delegate, the pointer leaving has no effect.
    if (brightnessDelegate != nullptr) {
        brightnessDelegate->mouseExitForPopVC();
    }
}

ScreenshotPage BrightnessPopover::screenshotPage() {
    return {QStringLiteral("brightness-popover"), [] {
                auto* popover = new BrightnessPopover;
                // The screenshot shows 700 ticks (0.7) without reading any display.
                popover->showTicks(kTicks * 7 / 10);
                return framed(popover);
            }};
}
