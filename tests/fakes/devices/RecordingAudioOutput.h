#pragma once

#include "platform/devices/AudioOutput.h"

#include <cstdio>
#include <string>
#include <vector>

// A sound output that answers what a test sets and records every write ("volume 0.42",
// "mute on", "mute off").
class RecordingAudioOutput : public AudioOutput {
public:
    std::uint32_t device = 1;
    std::optional<Level> answer = Level{0.5, false};
    bool writesSucceed = true;
    std::vector<std::string> writes;

    std::uint32_t defaultDevice() override { return device; }
    std::optional<Level> level(std::uint32_t) override { return answer; }
    bool setVolume(std::uint32_t, double volume) override {
        char text[32];
        std::snprintf(text, sizeof text, "volume %.4g", volume);
        writes.emplace_back(text);
        return writesSucceed;
    }
    bool setMute(std::uint32_t, bool muted) override {
        writes.emplace_back(muted ? "mute on" : "mute off");
        return writesSucceed;
    }
};
