/*
 * Fills MemoryMonitor's counters from /proc/meminfo and /proc/vmstat. readTable parses each file
 * into a map from key to number. getMemoryInfo turns the KiB figures into page counts of
 * m_pagesize. usagePercent multiplies those counts back into bytes for a MemoryInfo. Counters
 * change only on a good read.
 */
#include "system/MemoryMonitor.h"

#include "common/Log.h"
#include "system/SysfsText.h"

#include <cerrno>
#include <charconv>
#include <map>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace {

using Table = std::map<std::string, std::uint64_t, std::less<>>;

// "Key: value [kB]" or "key value" lines; the unit is dropped (meminfo is all kB).
std::optional<Table> readTable(const char* path) {
    const auto text = SysfsText::read(SysfsText::at(path));
    if (!text) {
        return std::nullopt;
    }
    Table table;
    std::string_view rest = *text;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Example: "MemTotal:   8000 kB" splits into the key "MemTotal" and, once the leading
        // spaces and colons are cut, the value "8000 kB". from_chars stops at the space, so the
        // unit is dropped. "pgfault 123" splits at the space. A value that starts with no digit is
        // skipped, and a repeated key keeps its last value.
        const auto split = line.find_first_of(": ");
        if (split == std::string_view::npos) {
            continue;
        }
        std::string_view value = line.substr(split + 1);
        value.remove_prefix(std::min(value.find_first_not_of(" :"), value.size()));
        std::uint64_t number = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc()) {
            table.insert_or_assign(std::string(line.substr(0, split)), number);
        }
    }
    return table;
}

std::uint64_t value(const Table& table, std::string_view key) {
    const auto found = table.find(key);
    return found == table.end() ? 0 : found->second;
}

} // namespace

int MemoryMonitor::getMemoryInfo() {
    // A non-positive answer keeps the previous page size, which starts at 4096.
    if (const long size = sysconf(_SC_PAGESIZE); size > 0) {
        m_pagesize = static_cast<std::uint64_t>(size);
    }
    const auto meminfo = readTable("/proc/meminfo");
    const auto vmstat = readTable("/proc/vmstat");
    if (!meminfo || !vmstat || value(*meminfo, "MemTotal") == 0) {
        Log::write("host_statistics failed");
        // ENOENT when a file could not be read. EINVAL when both were read but MemTotal is missing
        // or 0. The counters are untouched in both cases.
        return meminfo && vmstat ? EINVAL : ENOENT;
    }
    const std::uint64_t kib = 1024;
    // Example: 8 KiB with 4096-byte pages is 8 * 1024 / 4096 = 2 pages. Any remainder is
    // truncated.
    const auto pages = [&](std::uint64_t kibibytes) {
        return kibibytes * kib / m_pagesize;
    };
    m_totalMemory = value(*meminfo, "MemTotal") * kib;
    const std::uint64_t free = value(*meminfo, "MemFree");
    // Kernels before 3.14 have no MemAvailable: the inactive lists stand in for it.
    const std::uint64_t available = meminfo->contains("MemAvailable")
                                        ? value(*meminfo, "MemAvailable")
                                        : free + value(*meminfo, "Inactive");
    m_vmstat.free_count = pages(free);
    m_vmstat.active_count = pages(value(*meminfo, "Active"));
    // Example: MemAvailable 3000 and MemFree 1000 give 2000 KiB as inactive. An available figure
    // below free clamps to 0.
    m_vmstat.inactive_count = pages(available > free ? available - free : 0);
    m_vmstat.wire_count = pages(value(*meminfo, "Unevictable") + value(*meminfo, "SUnreclaim") +
                                value(*meminfo, "KernelStack") + value(*meminfo, "PageTables"));
    // pgpgin and pgpgout count KiB, pgfault counts faults.
    m_vmstat.pageins = pages(value(*vmstat, "pgpgin"));
    m_vmstat.pageouts = pages(value(*vmstat, "pgpgout"));
    m_vmstat.faults = value(*vmstat, "pgfault");
    return 0;
}

// The result of getMemoryInfo is not checked, so a failed read reports the last good counters.
MemoryInfo MemoryMonitor::usagePercent() {
    getMemoryInfo();
    const std::uint64_t p = m_pagesize;
    MemoryInfo info;
    info.totalMemory = m_totalMemory;
    info.freeMemory = m_vmstat.free_count * p;
    info.wiredMemory = m_vmstat.wire_count * p;
    info.activeMemory = m_vmstat.active_count * p;
    info.inactiveMemory = m_vmstat.inactive_count * p;
    const std::uint64_t unused = info.freeMemory + info.inactiveMemory;
    // Example: 8 GiB total, 1 GiB free and 2 GiB inactive give 5 GiB used. The result is clamped
    // to 0 when free plus inactive exceeds the total.
    info.usedMemory = info.totalMemory > unused ? info.totalMemory - unused : 0;
    info.pageIn = m_vmstat.pageins * p;
    info.pageOut = m_vmstat.pageouts * p;
    // Holds the fault count times the page size.
    info.virtualMemory = m_vmstat.faults * p;
    return info;
}
