// CPU time of one dashboard refresh (CPU sample, memory reading, batteries), the work the
// System Status screen does every 3 seconds. Prints the mean in milliseconds.
#include "platform/LinuxPlatform.h"
#include "status/PowerSources.h"
#include "system/CpuMonitor.h"
#include "system/MemoryMonitor.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

double cpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    LinuxPlatform::install();
    const int refreshes = argc > 1 ? std::atoi(argv[1]) : 1000;
    CpuMonitor cpu;
    const std::uint32_t count = cpu.getNumCPUs();
    MemoryMonitor memory;
    double sink = 0;
    const double begin = cpuSeconds();
    for (int i = 0; i < refreshes; ++i) {
        sink += CpuMonitor::overallLoad(cpu.monitorCPU(), count).value_or(0);
        sink += memory.usagePercent().usagePercent();
        for (const auto& source : PowerSources::sources()) {
            sink += PowerSources::charge(source).value_or(0);
        }
    }
    const double perRefresh = (cpuSeconds() - begin) / refreshes * 1000;
    std::printf("refresh_cpu_ms %.4f (%d refreshes, %u CPUs, checksum %.0f)\n", perRefresh,
                refreshes, count, sink > 0 ? 1.0 : 0.0);
    return 0;
}
