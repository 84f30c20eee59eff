#pragma once

#include "platform/devices/AudioOutput.h"

#include <memory>
#include <mutex>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

// The default sink of the sound server through libpulse (PulseAudio, or PipeWire's pulse
// server). A device id is the sink's index plus one, as 0 stands for none. The connection is
// made on first use and again after it breaks; no server is ever started. Every wait for the
// server gives up after two seconds. Any thread may call; calls take turns.
class PulseAudioOutput : public AudioOutput {
public:
    PulseAudioOutput();
    ~PulseAudioOutput() override;
    PulseAudioOutput(const PulseAudioOutput&) = delete;
    PulseAudioOutput& operator=(const PulseAudioOutput&) = delete;

    std::uint32_t defaultDevice() override;
    std::optional<Level> level(std::uint32_t device) override;
    bool setVolume(std::uint32_t device, double volume) override;
    bool setMute(std::uint32_t device, bool muted) override;

private:
    bool connect();
    void disconnect();
    // Runs the loop until done is set or the time is up; false on time-out or a lost server.
    bool waitFor(const bool& done);
    // Runs an operation to its end; false when the server did not answer in time.
    bool finish(pa_operation* operation, const bool& done);
    // The level of the named sink, or of the one with index when sink is null; found is set to
    // its index, m_channels to its channel count.
    std::optional<Level> levelOf(const char* sink, std::uint32_t index, std::uint32_t& found);

    std::mutex m_mutex;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    std::uint8_t m_channels = 0;
};
