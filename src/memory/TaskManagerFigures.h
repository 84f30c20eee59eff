#pragma once

#include "platform/apps/RunningApplications.h"

#include <map>
#include <string>
#include <vector>

struct ProcessStat;

// What the Memory Manager shows of one process, computed as the process-status tool does:
// the CPU share is the average over the process's life, in tenths of a percent.
struct TaskManagerFigures {
    unsigned long long cpuPerMille = 0;
    unsigned long long virtualKiB = 0;
    unsigned long long residentBytes = 0;
    unsigned long long elapsedSeconds = 0;

    static TaskManagerFigures of(const ProcessStat& stat, double uptime, long ticksPerSecond,
                                 long pageSize);
    // The figures of each application still running as the process that was listed; an
    // application gone (or its PID taken by another process) has none.
    static std::map<int, TaskManagerFigures>
    read(const std::vector<RunningApplications::Application>& applications);

    // "12.3", or whole percents from 100 up ("123").
    static std::string cpuText(unsigned long long perMille);
    // [[DD-]hh:]mm:ss
    static std::string elapsedText(unsigned long long seconds);
};
