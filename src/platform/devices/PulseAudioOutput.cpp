/*
 * Talks to a PulseAudio server synchronously through a private main loop, with every public call
 * serialized by m_mutex. connect() keeps one ready context and rebuilds it when it is gone. Each
 * call then starts an operation, and waitFor pumps the loop until the operation's callback sets a
 * done flag or two seconds pass. finish() drops the connection on a timeout. Device ids handed out
 * are the sink index plus one, so 0 means no device; setVolume reads the sink first to learn its
 * channel count, which it keeps in m_channels.
 */
#include "platform/devices/PulseAudioOutput.h"

#include <chrono>
#include <cmath>
#include <pulse/pulseaudio.h>

namespace {

using Clock = std::chrono::steady_clock;
// Each wait gets its own two seconds: connecting, and every single operation.
constexpr auto kWait = std::chrono::seconds(2);

// What one sink query found; done once the server has said all it will.
struct SinkQuery {
    bool done = false;
    bool found = false;
    std::uint32_t index = 0;
    pa_cvolume volume{};
    bool muted = false;
};

void onSink(pa_context*, const pa_sink_info* info, int last, void* data) {
    auto* query = static_cast<SinkQuery*>(data);
    // The callback runs once per sink, then once more with last set; any nonzero last ends the
    // query. Only the first sink is kept, and if none came, found stays false.
    if (last != 0) {
        query->done = true;
    } else if (info != nullptr && !query->found) {
        query->found = true;
        query->index = info->index;
        query->volume = info->volume;
        query->muted = info->mute != 0;
    }
}

struct Write {
    bool done = false;
    bool success = false;
};

void onWritten(pa_context*, int success, void* data) {
    auto* write = static_cast<Write*>(data);
    write->done = true;
    // success is the server's acknowledgement of the write, which the setters return.
    write->success = success != 0;
}

} // namespace

PulseAudioOutput::PulseAudioOutput() = default;

PulseAudioOutput::~PulseAudioOutput() {
    disconnect();
}

bool PulseAudioOutput::connect() {
    // A ready context is reused; anything else, including a failed or terminated one, is torn down
    // and rebuilt.
    if (m_context != nullptr && pa_context_get_state(m_context) == PA_CONTEXT_READY) {
        return true;
    }
    disconnect();
    m_loop = pa_mainloop_new();
    m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Tidewell");
    // No autospawn: asking for the volume must not start a sound server.
    if (m_context == nullptr ||
        pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        disconnect();
        return false;
    }
    bool ready = false;
    // ready becomes true only on READY. A failed or terminated state stops waitFor through
    // PA_CONTEXT_IS_GOOD instead.
    pa_context_set_state_callback(
        m_context,
        [](pa_context* context, void* data) {
            *static_cast<bool*>(data) = pa_context_get_state(context) == PA_CONTEXT_READY;
        },
        &ready);
    const bool connected = waitFor(ready);
    // The callback points at a local, so it is cleared before ready goes out of scope.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    if (!connected) {
        disconnect();
    }
    return connected;
}

void PulseAudioOutput::disconnect() {
    // The context is freed before its main loop, whose API it was created with.
    if (m_context != nullptr) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
        m_context = nullptr;
    }
    if (m_loop != nullptr) {
        pa_mainloop_free(m_loop);
        m_loop = nullptr;
    }
}

bool PulseAudioOutput::waitFor(const bool& done) {
    const auto deadline = Clock::now() + kWait;
    while (!done) {
        const pa_context_state_t state = pa_context_get_state(m_context);
        const auto left =
            std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
        // Each pass waits at most the time left: prepare takes it in microseconds, poll sleeps,
        // and dispatch runs the callbacks that may set done. A context that is no longer good ends
        // the wait at once.
        if (!PA_CONTEXT_IS_GOOD(state) || left.count() <= 0 ||
            pa_mainloop_prepare(m_loop, static_cast<int>(left.count())) < 0 ||
            pa_mainloop_poll(m_loop) < 0 || pa_mainloop_dispatch(m_loop) < 0) {
            return false;
        }
    }
    return true;
}

bool PulseAudioOutput::finish(pa_operation* operation, const bool& done) {
    if (operation == nullptr) {
        return false;
    }
    const bool answered = waitFor(done);
    // Cancelling keeps the callback from writing into the caller's stack flag after finish
    // returns.
    if (!answered) {
        pa_operation_cancel(operation);
    }
    pa_operation_unref(operation);
    if (!answered) {
        // Dropped, so the next call starts afresh instead of waiting behind it.
        disconnect();
    }
    return answered;
}

std::optional<PulseAudioOutput::Level>
PulseAudioOutput::levelOf(const char* sink, std::uint32_t index, std::uint32_t& found) {
    SinkQuery query;
    pa_operation* operation =
        sink != nullptr ? pa_context_get_sink_info_by_name(m_context, sink, onSink, &query)
                        : pa_context_get_sink_info_by_index(m_context, index, onSink, &query);
    // A null operation, a timeout or no matching sink all give nothing.
    if (!finish(operation, query.done) || !query.found) {
        return std::nullopt;
    }
    found = query.index;
    m_channels = query.volume.channels;
    // pa_cvolume_avg averages the channels. For example, an average of PA_VOLUME_NORM gives 1.0,
    // and 1.5 times that gives 1.5, which is amplified.
    return Level{static_cast<double>(pa_cvolume_avg(&query.volume)) / PA_VOLUME_NORM, query.muted};
}

std::uint32_t PulseAudioOutput::defaultDevice() {
    std::lock_guard lock(m_mutex);
    std::uint32_t index = 0;
    if (!connect() || !levelOf("@DEFAULT_SINK@", 0, index)) {
        return 0;
    }
    // Adding 1 keeps sink index 0 from reading as "no device"; level and the setters subtract it
    // again.
    return index + 1;
}

std::optional<AudioOutput::Level> PulseAudioOutput::level(std::uint32_t device) {
    std::lock_guard lock(m_mutex);
    std::uint32_t index = 0;
    if (device == 0 || !connect()) {
        return std::nullopt;
    }
    return levelOf(nullptr, device - 1, index);
}

bool PulseAudioOutput::setVolume(std::uint32_t device, double volume) {
    std::lock_guard lock(m_mutex);
    std::uint32_t index = 0;
    // Reading the sink first fills m_channels and confirms the sink still exists.
    if (device == 0 || !connect() || !levelOf(nullptr, device - 1, index)) {
        return false;
    }
    pa_cvolume levels;
    // Every channel gets the same level. For example, 0.5 becomes lround(0.5 × PA_VOLUME_NORM) on
    // each channel.
    pa_cvolume_set(&levels, m_channels,
                   static_cast<pa_volume_t>(std::lround(volume * PA_VOLUME_NORM)));
    Write write;
    return finish(pa_context_set_sink_volume_by_index(m_context, index, &levels, onWritten, &write),
                  write.done) &&
           write.success;
}

bool PulseAudioOutput::setMute(std::uint32_t device, bool muted) {
    std::lock_guard lock(m_mutex);
    if (device == 0 || !connect()) {
        return false;
    }
    Write write;
    // Muting needs no channel count, so the sink is not read first; a missing sink shows up as a
    // failed write.
    return finish(pa_context_set_sink_mute_by_index(m_context, device - 1, muted ? 1 : 0, onWritten,
                                                    &write),
                  write.done) &&
           write.success;
}
