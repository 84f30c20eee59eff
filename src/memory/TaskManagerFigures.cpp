/*
 * Turns one process's kernel counters into the Memory Manager's figures and formats them for the
 * table. read fetches the uptime, tick rate and page size once, then reads each listed
 * application's stat and passes it all to of. A process whose start ticks differ from the listed
 * ones is another process under a reused PID and gets no entry. cpuText and elapsedText make the
 * table's strings.
 */
#include "memory/TaskManagerFigures.h"

#include "platform/apps/ProcessStat.h"

#include <cstdio>

TaskManagerFigures TaskManagerFigures::of(const ProcessStat& stat, double uptime,
                                          long ticksPerSecond, long pageSize) {
    const auto hz = static_cast<unsigned long long>(ticksPerSecond);
    // The age counts in fractions of a second, or a young process's share would be far off.
    const double age = uptime - static_cast<double>(stat.startTicks) / static_cast<double>(hz);
    TaskManagerFigures figures;
    // A process started at or after the uptime reading keeps both elapsed time and CPU share at
    // zero.
    if (age > 0) {
        figures.elapsedSeconds = static_cast<unsigned long long>(age);
        // Whole milliseconds of CPU time, as ps counts them.
        const unsigned long long busyMs = (stat.userTicks + stat.systemTicks) * 1000ULL / hz;
        figures.cpuPerMille = static_cast<unsigned long long>(static_cast<double>(busyMs) / age);
    }
    figures.virtualKiB = stat.virtualBytes / 1024;
    // Pages times page size: 1000 pages of 4096 bytes are 4,096,000 bytes.
    figures.residentBytes = stat.residentPages * static_cast<unsigned long long>(pageSize);
    return figures;
}

std::map<int, TaskManagerFigures>
TaskManagerFigures::read(const std::vector<RunningApplications::Application>& applications) {
    std::map<int, TaskManagerFigures> figures;
    const auto uptime = ProcessStat::uptime();
    // Without the uptime no age can be worked out, so every application stays unmeasured.
    if (!uptime) {
        return figures;
    }
    const long hz = ProcessStat::clockTicksPerSecond();
    const long page = ProcessStat::pageSize();
    for (const auto& application : applications) {
        const auto stat = ProcessStat::read(application.pid);
        // Unreadable stats (process gone) and changed start ticks (PID reused) are both skipped.
        if (stat && stat->startTicks == application.startTicks) {
            figures[application.pid] = of(*stat, *uptime, hz, page);
        }
    }
    return figures;
}

std::string TaskManagerFigures::cpuText(unsigned long long perMille) {
    char text[32];
    // 1234 per mille shows as "123"; 123 shows as "12.3", and 5 as "0.5".
    if (perMille > 999) {
        std::snprintf(text, sizeof text, "%llu", perMille / 10);
    } else {
        std::snprintf(text, sizeof text, "%llu.%llu", perMille / 10, perMille % 10);
    }
    return text;
}

std::string TaskManagerFigures::elapsedText(unsigned long long seconds) {
    // E.g. 93784 s is 1 day, 2 h, 3 min, 4 s, shown "1-02:03:04"; 7421 s gives "02:03:41"; 59 s
    // gives "00:59".
    const unsigned long long days = seconds / 86400;
    const unsigned long long hours = seconds / 3600 % 24;
    const unsigned long long minutes = seconds / 60 % 60;
    char text[48];
    if (days > 0) {
        std::snprintf(text, sizeof text, "%llu-%02llu:%02llu:%02llu", days, hours, minutes,
                      seconds % 60);
    } else if (hours > 0) {
        std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu", hours, minutes, seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%02llu:%02llu", minutes, seconds % 60);
    }
    return text;
}
