/*
 * Formats printf-style lines and hands each one to an installed sink, or else to syslog and,
 * optionally, stderr. write always formats its line, while debug skips formatting unless a sink or
 * stderr would receive it, and it never reaches syslog. One mutex orders every emit and setSink,
 * so whole lines from different threads do not interleave.
 */
#include "common/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <syslog.h>
#include <utility>
#include <vector>

namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink() {
    static Log::Sink sink;
    return sink;
}

bool logsToStderr() {
    // The environment is read once, on the first call, so later changes to TIDEWELL_LOG have no
    // effect.
    static const bool toStderr = [] {
        const char* mode = std::getenv("TIDEWELL_LOG");
        return mode != nullptr && std::strcmp(mode, "stderr") == 0;
    }();
    return toStderr;
}

// Mirrors whether currentSink is set, so debug can check it without taking the mutex.
std::atomic<bool> sinkInstalled{false};

void writeToSystem(const std::string& line, bool toJournal) {
    if (toJournal) {
        static std::once_flag opened;
        std::call_once(opened, [] { openlog("tidewell", LOG_PID, LOG_USER); });
        syslog(LOG_NOTICE, "%s", line.c_str());
    }
    if (logsToStderr()) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string formatLine(const char* format, va_list args) {
    va_list measure;
    // vsnprintf consumes its va_list, so the length is measured on a copy and args stays usable
    // for the real pass.
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    // A format error or an empty result gives an empty line, which is still emitted.
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

void emit(const std::string& line, bool toJournal) {
    std::lock_guard lock(sinkMutex());
    // The sink runs while the mutex is held, so it must not log by itself: std::mutex is not
    // recursive.
    if (currentSink()) {
        currentSink()(line);
    } else {
        writeToSystem(line, toJournal);
    }
}

} // namespace

void Log::write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    emit(line, true);
}

void Log::debug(const char* format, ...) {
    if (!sinkInstalled.load(std::memory_order_relaxed) && !logsToStderr()) {
        return;
    }
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);
    emit(line, false);
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    sinkInstalled = static_cast<bool>(sink);
    return std::exchange(currentSink(), std::move(sink));
}
