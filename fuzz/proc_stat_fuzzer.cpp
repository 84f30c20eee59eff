#include "FuzzInput.h"
#include "support/TempTree.h"
#include "system/CpuMonitor.h"

// Two readings of /proc/stat, as the monitor takes them a tick apart.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static TempTree tree;
    const auto parts = FuzzInput(data, size).parts(2);
    tree.write("sysroot/proc/stat", parts[0]);
    CpuMonitor monitor;
    const std::uint32_t cpus = monitor.getNumCPUs();
    tree.write("sysroot/proc/stat", parts[1]);
    (void)CpuMonitor::overallLoad(monitor.monitorCPU(), cpus);
    return 0;
}
