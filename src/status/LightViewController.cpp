/*
 * Drives the brightness popover: the slider runs in kTicks steps, one tick being a thousandth of
 * full brightness. Reading takes the first display that answers, and writing goes to every display
 * whose brightness can be read, so displays that cannot report are never changed. Each write is
 * held at or above kLowestVisible, both from the slider and from the darken button. The host calls
 * changeLightValue after opening to show the current value, or to disable the controls when no
 * display answers.
 */
#include "status/LightViewController.h"

#include "common/Log.h"
#include "platform/DisplayBrightness.h"
#include "platform/PlatformServices.h"
#include "status/LightVCDelegate.h"

#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

// 1000 ticks span 0 to 1, so tick 700 stands for a brightness of 0.7.
constexpr int kTicks = 1000;
// Some built-in panels turn fully off at 0, leaving no way to see the screen to undo it.
constexpr double kLowestVisible = 0.05;

DisplayBrightness* displays() {
    return PlatformServices::current().displayBrightness;
}

// A display that does not answer is logged and yields nothing, which callers treat as a display to
// skip.
std::optional<double> brightnessOf(DisplayBrightness& source, const std::string& display) {
    const auto value = source.brightness(display);
    if (!value) {
        Log::write("failed to get brightness of display %s", display.c_str());
    }
    return value;
}

} // namespace

LightViewController::LightViewController(QWidget* parent)
    : SliderPopover(kTicks, tr("Darken"), parent) {
    mySoundSlider->setAccessibleName(tr("Brightness"));
    setButtonImage(QStringLiteral("ic_brightness"));
    connect(mySoundSlider, &QSlider::valueChanged, this, &LightViewController::changeLight);
    connect(closeSoundButton, &QPushButton::clicked, this,
            &LightViewController::closeLightButtonAction);
}

double LightViewController::get_brightness() {
    DisplayBrightness* source = displays();
    if (source == nullptr) {
        return -1;
    }
    // Only the first display that answers counts; later ones are not asked.
    for (const std::string& display : source->displays()) {
        if (const auto value = brightnessOf(*source, display)) {
            return *value;
        }
    }
    return -1;
}

void LightViewController::set_brightness(float value) {
    DisplayBrightness* source = displays();
    if (source == nullptr) {
        return;
    }
    for (const std::string& display : source->displays()) {
        // A display whose brightness cannot be read is not written either.
        if (!brightnessOf(*source, display)) {
            continue;
        }
        // An empty reason means the display took the value; any other text is logged and the loop
        // goes on to the next display.
        if (const std::string reason = source->setBrightness(display, value); !reason.empty()) {
            Log::write("Failed to set brightness of display %s (%s)", display.c_str(),
                       reason.c_str());
        }
    }
}

void LightViewController::changeLightValue() {
    const double value = get_brightness();
    Log::write("soundValue  ----  %f", value);
    // get_brightness returns -1 when no display answers, which disables both the slider and the
    // darken button.
    mySoundSlider->setEnabled(value >= 0);
    closeSoundButton->setEnabled(value >= 0);
    // The -1 of "no display" is shown as 0 ticks; a brightness of 0.42 shows as 420.
    showTicks(static_cast<int>(std::lround(std::max(value, 0.0) * kTicks)));
}

void LightViewController::changeLight(int ticks) {
    // Ticks below 50 are raised to 0.05 before the write: tick 20 would be 0.02 and sets 0.05.
    set_brightness(
        static_cast<float>(std::max(static_cast<double>(ticks) / kTicks, kLowestVisible)));
}

void LightViewController::closeLightButtonAction() {
    // The slider is moved to 50 ticks to match the 0.05 that every answering display is set to.
    showTicks(static_cast<int>(std::lround(kLowestVisible * kTicks)));
    set_brightness(static_cast<float>(kLowestVisible));
}

void LightViewController::mouseExitForPopView() {
    if (lightVCDelegate != nullptr) {
        lightVCDelegate->mouseExitForPopVC();
    }
}

ScreenshotPage LightViewController::screenshotPage() {
    return {QStringLiteral("brightness-popover"), [] {
                auto* popover = new LightViewController;
                // 700 of 1000 ticks: the sample shows 70 % brightness.
                popover->showTicks(kTicks * 7 / 10);
                return framed(popover);
            }};
}
