/*
 * Reads and sets the volume of the default sound output through the AudioOutput from
 * PlatformServices. The default device is looked up afresh on every call, and device 0 stops both
 * reading and setting.
 */
#include "system/MasterVolume.h"

#include "common/Log.h"
#include "platform/base/PlatformServices.h"
#include "platform/devices/AudioOutput.h"

#include <cmath>

namespace {

AudioOutput* output() {
    return PlatformServices::current().audioOutput;
}

} // namespace

std::uint32_t MasterVolume::defaultOutputDeviceID() {
    AudioOutput* audio = output();
    // A missing AudioOutput reads as "no default device".
    return audio != nullptr ? audio->defaultDevice() : 0;
}

double MasterVolume::getMasterVolume() {
    const std::uint32_t device = defaultOutputDeviceID();
    if (device == 0) {
        Log::write("Cannot find default output device!");
        return 0;
    }
    const auto level = output()->level(device);
    // A missing level and a NaN or infinite volume are logged, and both read as 0.
    if (!level || !std::isfinite(level->volume)) {
        Log::write("No volume returned for device 0x%0x", device);
        return 0;
    }
    if (level->muted || level->volume < 0) {
        return 0;
    }
    // Levels above 1 are clamped to full.
    return std::min(level->volume, 1.0);
}

void MasterVolume::setMasterVolume(double volume) {
    // Written as a negation so that NaN is rejected too, because every comparison with NaN is
    // false.
    if (!(volume >= 0 && volume <= 1)) {
        return;
    }
    const std::uint32_t device = defaultOutputDeviceID();
    if (device == 0) {
        Log::write("Cannot find default output device!");
        return;
    }
    AudioOutput* audio = output();
    // Muting leaves the stored level as it was. Only the mute flag changes.
    if (volume < kMute) {
        if (!audio->setMute(device, true)) {
            Log::write("Unable to set volume for device 0x%0x", device);
        }
        return;
    }
    // Both steps are tried even when the first fails, and each failure is logged on its own.
    if (!audio->setVolume(device, volume)) {
        Log::write("Unable to set volume for device 0x%0x", device);
    }
    if (!audio->setMute(device, false)) {
        Log::write("Unable to set volume for device 0x%0x", device);
    }
}
