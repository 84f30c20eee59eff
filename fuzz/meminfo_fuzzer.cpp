/*
 * Writes both parts into a temporary tree, then reads them through MemoryMonitor, asking for usage
 * only when getMemoryInfo returns 0.
 */
#include "FuzzInput.h"
#include "support/TempTree.h"
#include "system/MemoryMonitor.h"

// /proc/meminfo, then (after a NUL) /proc/vmstat.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so every run overwrites the same two files.
    static TempTree tree;
    const auto parts = FuzzInput(data, size).parts(2);
    tree.write("sysroot/proc/meminfo", parts[0]);
    tree.write("sysroot/proc/vmstat", parts[1]);
    MemoryMonitor monitor;
    if (monitor.getMemoryInfo() == 0) {
        (void)monitor.usagePercent();
    }
    return 0;
}
