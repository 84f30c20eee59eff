#pragma once

#include <cstdint>
#include <string>

// One memory reading in bytes, and the memory figures of the System Status and Memory
// Manager screens.
struct SSMemoryInfo {
    std::uint64_t totalMemory = 0;
    std::uint64_t freeMemory = 0;
    std::uint64_t wiredMemory = 0;
    std::uint64_t activeMemory = 0;
    std::uint64_t inactiveMemory = 0;
    std::uint64_t usedMomory = 0;
    std::uint64_t pageIn = 0;
    std::uint64_t pageOut = 0;
    std::uint64_t virtualMemory = 0;

    // usedMomory in percent of totalMemory; 0 while the total is unknown.
    double usagePercent() const;

    // Binary units (1 KB = 1024 bytes) with two decimals: "0.00 KB" for 0, KB below 1 MiB,
    // MB below 1 GiB, GB above, computed in 32-bit float like every size string.
    static std::string covertMemory(std::uint64_t bytes);
};
