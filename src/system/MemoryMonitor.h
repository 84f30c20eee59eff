#pragma once

#include "system/MemoryInfo.h"

#include <cstdint>

// Memory counters from /proc/meminfo and /proc/vmstat. Readings are stateless apart from
// the counters of the last good read, which a failed read leaves in place.
class MemoryMonitor {
public:
    // Counters in pages of pagesize.
    struct VmStat {
        std::uint64_t free_count = 0;
        std::uint64_t active_count = 0;
        // What the kernel can hand out again without swapping (page cache, reclaimable slab):
        // the part of memory that is in use but counts as available.
        std::uint64_t inactive_count = 0;
        // Memory that cannot be reclaimed: unevictable pages and the kernel's own.
        std::uint64_t wire_count = 0;
        std::uint64_t pageins = 0;
        std::uint64_t pageouts = 0;
        std::uint64_t faults = 0;
    };

    // Refreshes the counters; answers 0, or the error number of a file that could not be
    // read (the log then says "host_statistics failed").
    int getMemoryInfo();
    // A fresh reading after getMemoryInfo().
    MemoryInfo usagePercent();

    std::uint64_t pagesize() const { return m_pagesize; }
    std::uint64_t totalMemory() const { return m_totalMemory; }
    const VmStat& vmstat() const { return m_vmstat; }

private:
    std::uint64_t m_pagesize = 4096;
    std::uint64_t m_totalMemory = 0;
    VmStat m_vmstat;
};
