#pragma once

#include <cstdint>
#include <optional>

// The default sound output: its volume and mute.
class AudioOutput {
public:
    struct Level {
        double volume = 0; // a fraction of the normal level; above 1 when amplified
        bool muted = false;
    };

    virtual ~AudioOutput() = default;

    // The default output's id; 0 when there is none or no sound server answers.
    virtual std::uint32_t defaultDevice() = 0;
    // Nothing when the device does not answer.
    virtual std::optional<Level> level(std::uint32_t device) = 0;
    // False when the device did not take the value.
    virtual bool setVolume(std::uint32_t device, double volume) = 0;
    virtual bool setMute(std::uint32_t device, bool muted) = 0;
};
