#pragma once

#include "memory/TaskManagerFigures.h"

#include <optional>
#include <string>

// One listed application of the Memory Manager.
struct TaskManagerInfo {
    std::string image; // the entry's icon: a theme name or a file
    std::string name;
    std::string id; // the desktop-file ID
    // The figures as shown; empty until the process was first measured.
    std::string procCpu;
    std::string procVss; // KiB
    std::string procETime;
    int pID = 0;
    unsigned long long startTicks = 0;
    std::optional<TaskManagerFigures> figures;
    std::uint64_t memSize = 0; // the resident size in bytes, shown as "Size"
    bool bIsSelected = false;
};
