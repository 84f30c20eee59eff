#pragma once

#include <cstdint>
#include <string>

// Memory figures of the System Status and Memory Manager screens.
class SSMemoryInfo {
public:
    // Binary units (1 KB = 1024 bytes) with two decimals: "0.00 KB" for 0, KB below 1 MiB,
    // MB below 1 GiB, GB above, computed in 32-bit float like every size string.
    static std::string covertMemory(std::uint64_t bytes);
};
