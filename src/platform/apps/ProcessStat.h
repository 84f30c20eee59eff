#pragma once

#include <optional>
#include <string_view>

// The kernel's status line of one process (/proc/PID/stat below the system root), and the
// clock its times count in.
struct ProcessStat {
    int pid = 0;
    int ppid = 0;
    unsigned long long userTicks = 0;
    unsigned long long systemTicks = 0;
    unsigned long long startTicks = 0; // clock ticks after boot; with the PID it names the process
    unsigned long long virtualBytes = 0;
    unsigned long long residentPages = 0;

    // Nothing for a line that is cut short or garbled. The name field may hold spaces and
    // ")", so the fields are counted after the last ")".
    static std::optional<ProcessStat> parse(std::string_view text);
    // Nothing when the process is gone.
    static std::optional<ProcessStat> read(int pid);
    // Seconds since boot, from /proc/uptime.
    static std::optional<double> uptime();
    static long clockTicksPerSecond();
    static long pageSize();
};
