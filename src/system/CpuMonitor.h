#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The processor load from the kernel's per-CPU tick counters (/proc/stat). The monitor
// keeps the previous sample, so each call measures the time since the one before; two
// consumers need two monitors. Not thread-safe.
class CpuMonitor {
public:
    // One CPU's share of the interval, 0 to 1.
    struct Load {
        float system = 0;
        float user = 0;
    };
    using Sample = std::vector<Load>;

    // Takes the first sample and answers the number of CPUs; 0 when it cannot be taken,
    // and then the monitor produces no samples at all.
    std::uint32_t getNumCPUs();
    // The tick differences since the previous sample, per CPU; nothing when the counters
    // cannot be read (that tick then gives no figure).
    std::optional<Sample> monitorCPU();

    // The overall load, 0 to 1: the mean of user + system over the CPUs; nothing when there
    // is no sample or it does not cover cpuCount CPUs.
    static std::optional<float> overallLoad(const std::optional<Sample>& sample,
                                            std::uint32_t cpuCount);

    // The highest clock of the first CPU in GHz; nothing where the kernel does not say.
    static std::optional<double> maxFrequencyGHz();

private:
    // user nice system idle iowait irq softirq steal
    using Ticks = std::array<std::uint64_t, 8>;
    static std::optional<std::vector<Ticks>> readTicks();

    std::optional<std::vector<Ticks>> m_priorCPUTicks;
};
