#pragma once

#include <cstdint>

// The volume of the default sound output as a fraction from 0 to 1, for the volume popover
// and the dashboard. A volume below 0.001 means mute. Failures are logged and otherwise
// ignored.
class MasterVolume {
public:
    static constexpr double kMute = 0.001;

    // 0 when there is no default output.
    static std::uint32_t defaultOutputDeviceID();
    // 0 when there is no output, it does not answer, or it is muted; an amplified output
    // (above its normal level) reads as full.
    static double getMasterVolume();
    // Ignored outside 0 to 1; below kMute mutes the output, else sets the volume and unmutes.
    static void setMasterVolume(double volume);
};
