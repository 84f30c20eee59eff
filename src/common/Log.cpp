#include "common/Log.h"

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

void writeToSystem(const std::string& line) {
    static const bool toStderr = [] {
        const char* mode = std::getenv("TIDEWELL_LOG");
        return mode != nullptr && std::strcmp(mode, "stderr") == 0;
    }();
    static std::once_flag opened;
    std::call_once(opened, [] { openlog("tidewell", LOG_PID, LOG_USER); });
    syslog(LOG_NOTICE, "%s", line.c_str());
    if (toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

std::string formatLine(const char* format, va_list args) {
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

} // namespace

void Log::write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string line = formatLine(format, args);
    va_end(args);

    std::lock_guard lock(sinkMutex());
    if (currentSink()) {
        currentSink()(line);
    } else {
        writeToSystem(line);
    }
}

Log::Sink Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    return std::exchange(currentSink(), std::move(sink));
}
