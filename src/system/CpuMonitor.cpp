/*
 * Reads the per-CPU tick counters from /proc/stat and turns the change between two readings into
 * system and user shares per CPU. readTicks splits the text into lines, keeps the "cpuN" lines and
 * parses each with parseLine. getNumCPUs stores the first reading as the baseline; each monitorCPU
 * call compares a fresh reading with it and then replaces it. overallLoad averages one sample, and
 * maxFrequencyGHz reads the first CPU's top clock on its own.
 */
#include "system/CpuMonitor.h"

#include "system/SysfsText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace {

// The columns of a "cpuN" line: user nice system idle iowait irq softirq steal (guest time
// is already part of user and nice). Kernels before 2.6 give only the first four.
constexpr std::size_t kRequiredColumns = 4;
constexpr std::size_t kUsedColumns = 8;

// Drops the "cpuN" label, then reads up to eight space-separated numbers. Missing trailing columns
// stay 0, so a four-column line still parses. A non-numeric token, or fewer than four numbers,
// gives nothing.
std::optional<std::array<std::uint64_t, kUsedColumns>> parseLine(std::string_view line) {
    std::array<std::uint64_t, kUsedColumns> columns = {};
    std::size_t count = 0;
    // With no space, find yields npos and the min clamps it to the size, so the whole line is
    // dropped.
    line.remove_prefix(std::min(line.find(' '), line.size()));
    while (count < kUsedColumns) {
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        if (line.empty()) {
            break;
        }
        const auto [end, error] =
            std::from_chars(line.data(), line.data() + line.size(), columns[count]);
        if (error != std::errc()) {
            return std::nullopt;
        }
        line.remove_prefix(static_cast<std::size_t>(end - line.data()));
        ++count;
    }
    if (count < kRequiredColumns) {
        return std::nullopt;
    }
    return columns;
}

// A counter that went backwards (CPU brought back online, iowait) counts as no time.
std::uint64_t elapsed(std::uint64_t now, std::uint64_t before) {
    return now > before ? now - before : 0;
}

} // namespace

std::optional<std::vector<CpuMonitor::Ticks>> CpuMonitor::readTicks() {
    const auto text = SysfsText::read(SysfsText::at("/proc/stat"));
    if (!text) {
        return std::nullopt;
    }
    std::vector<Ticks> ticks;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // "cpuN" lines only; the "cpu " line is the sum of all.
        if (line.size() < 4 || !line.starts_with("cpu") || line[3] == ' ') {
            continue;
        }
        const auto parsed = parseLine(line);
        if (!parsed) {
            // One unreadable CPU line discards the whole reading.
            return std::nullopt;
        }
        ticks.push_back(*parsed);
    }
    if (ticks.empty()) {
        return std::nullopt;
    }
    return ticks;
}

std::uint32_t CpuMonitor::getNumCPUs() {
    m_priorCPUTicks = readTicks();
    return m_priorCPUTicks ? static_cast<std::uint32_t>(m_priorCPUTicks->size()) : 0;
}

std::optional<CpuMonitor::Sample> CpuMonitor::monitorCPU() {
    if (!m_priorCPUTicks) {
        return std::nullopt;
    }
    auto now = readTicks();
    if (!now) {
        return std::nullopt;
    }
    Sample sample;
    // Only CPUs present in both readings are compared. A CPU that vanished shortens the sample,
    // and overallLoad then rejects it for the count mismatch.
    const std::size_t shared = std::min(now->size(), m_priorCPUTicks->size());
    for (std::size_t cpu = 0; cpu < shared; ++cpu) {
        const Ticks& before = (*m_priorCPUTicks)[cpu];
        const Ticks& after = (*now)[cpu];
        Ticks spent{};
        for (std::size_t column = 0; column < kUsedColumns; ++column) {
            spent[column] = elapsed(after[column], before[column]);
        }
        const auto [user, nice, system, idle, iowait, irq, softirq, steal] = spent;
        // Interrupts and steal are time the CPU was not ours: busy, as system time; I/O wait
        // is idle time.
        const std::uint64_t busyUser = user + nice;
        const std::uint64_t busySystem = system + irq + softirq + steal;
        std::uint64_t total = busyUser + busySystem + idle + iowait;
        // An interval with no ticks yields shares of 0 instead of a division by zero. Example:
        // user 30, system 10, irq 5, softirq 5, idle 50 gives a total of 100, system 0.2 and user
        // 0.3.
        if (total == 0) {
            total = 1;
        }
        sample.push_back({static_cast<float>(busySystem) / static_cast<float>(total),
                          static_cast<float>(busyUser) / static_cast<float>(total)});
    }
    // Reached only on success; after a failed read the old baseline stays, so the next sample
    // spans the longer interval.
    m_priorCPUTicks = std::move(now);
    return sample;
}

std::optional<float> CpuMonitor::overallLoad(const std::optional<Sample>& sample,
                                             std::uint32_t cpuCount) {
    if (!sample || cpuCount == 0 || sample->size() != cpuCount) {
        return std::nullopt;
    }
    float sum = 0;
    for (const Load& load : *sample) {
        sum += load.user + load.system;
    }
    // For example, loads of 0.5 and 0.3 on two CPUs give 0.8 / 2 = 0.4.
    return std::clamp(sum / static_cast<float>(cpuCount), 0.0f, 1.0f);
}

std::optional<double> CpuMonitor::maxFrequencyGHz() {
    const auto kilohertz =
        SysfsText::number(SysfsText::at("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
    if (!kilohertz || *kilohertz <= 0) {
        return std::nullopt;
    }
    // The file gives kilohertz: 3400000 becomes 3.4.
    return static_cast<double>(*kilohertz) / 1e6;
}
