#pragma once

#include <cstdint>

// One memory reading in bytes, and the memory figures of the System Status and Memory
// Manager screens.
struct MemoryInfo {
    std::uint64_t totalMemory = 0;
    std::uint64_t freeMemory = 0;
    std::uint64_t wiredMemory = 0;
    std::uint64_t activeMemory = 0;
    std::uint64_t inactiveMemory = 0;
    std::uint64_t usedMemory = 0;
    std::uint64_t pageIn = 0;
    std::uint64_t pageOut = 0;
    std::uint64_t virtualMemory = 0;

    // usedMemory in percent of totalMemory; 0 while the total is unknown.
    double usagePercent() const;
};
