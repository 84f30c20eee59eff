#pragma once

#include <functional>
#include <string>

// The application's diagnostic lines: the system journal (syslog), and stderr as well when
// TIDEWELL_LOG=stderr. Any thread may write.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Formats a printf-style line and hands it to the current sink.
    static void write(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // A line too frequent for the system journal (one per file of a search, say): formatted
    // and written only while a sink is installed or TIDEWELL_LOG=stderr, else dropped at once.
    static void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Replaces the destinations with sink (tests capture lines this way); an empty sink
    // restores syslog/stderr. Answers the previous sink.
    static Sink setSink(Sink sink);
};
