/*
 * Ties the shared slider body to the system master volume. A move of the slider by the user writes
 * a volume fraction, and the mute button writes the mute level and zeroes the slider.
 * changeSondValue reads the current volume back in without it counting as the user's move. The
 * button's icon shows muted whenever the output is at or below the mute level.
 */
#include "ui/VolumePopover.h"

#include "system/MasterVolume.h"
#include "ui/VolumePopoverDelegate.h"

#include <QPushButton>
#include <QSlider>
#include <cmath>

namespace {

// The slider runs from 0 to 100 in hundredths, so a drag can reach below the mute level.
constexpr int kTicksPerPercent = 100;

} // namespace

VolumePopover::VolumePopover(QWidget* parent)
    : SliderPopover(100 * kTicksPerPercent, tr("Mute"), parent) {
    mySoundSlider->setAccessibleName(tr("Volume"));
    showMuted(false);
    connect(mySoundSlider, &QSlider::valueChanged, this, &VolumePopover::changeSound);
    connect(closeSoundButton, &QPushButton::clicked, this, &VolumePopover::closeSoundButtonAction);
}

void VolumePopover::changeSondValue() {
    // For example, a volume of 0.375 becomes 37.5 percent and 3750 ticks. Anything under 1 percent
    // is shown as 0 and muted.
    double percent = MasterVolume::getMasterVolume() * 100;
    if (percent < 1) {
        percent = 0;
    }
    showTicks(static_cast<int>(std::lround(percent * kTicksPerPercent)));
    showMuted(percent == 0);
}

void VolumePopover::changeSound(int ticks) {
    // For example, 5000 ticks give 0.5. Zero is written as the mute level rather than as 0.
    double volume = ticks / (100.0 * kTicksPerPercent);
    if (volume == 0) {
        volume = MasterVolume::kMute;
    }
    MasterVolume::setMasterVolume(volume);
    // At or below the mute level the output is silent (muted below it).
    showMuted(volume <= MasterVolume::kMute);
}

void VolumePopover::closeSoundButtonAction() {
    MasterVolume::setMasterVolume(MasterVolume::kMute);
    showTicks(0);
    showMuted(true);
}

void VolumePopover::showMuted(bool muted) {
    setButtonImage(muted ? QStringLiteral("ic_volume_disable") : QStringLiteral("ic_volume"));
}

void VolumePopover::mouseExitForPopView() {
    if (volumeDelegate != nullptr) {
        volumeDelegate->mouseExitForPopVC();
    }
}

ScreenshotPage VolumePopover::screenshotPage() {
    return {QStringLiteral("volume-popover"), [] {
                auto* popover = new VolumePopover;
                // Sample state at 60 percent. showTicks changes only the slider, so the icon stays
                // the unmuted one the constructor set.
                popover->showTicks(60 * kTicksPerPercent);
                return framed(popover);
            }};
}
