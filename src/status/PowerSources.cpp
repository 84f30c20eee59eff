#include "status/PowerSources.h"

#include "platform/base/SortedEntries.h"
#include "system/SysfsText.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace {

// In floating point, so that a garbled counter cannot overflow the product.
long long percentOf(long long now, long long full) {
    const long double percent =
        static_cast<long double>(now) * 100 / static_cast<long double>(full);
    return static_cast<long long>(std::clamp<long double>(percent, 0, 100));
}

std::optional<PowerSources::Source> readBattery(const fs::path& folder) {
    if (SysfsText::firstLine(folder / "type") != "Battery" ||
        SysfsText::firstLine(folder / "scope") == "Device" ||
        SysfsText::number(folder / "present") == 0) {
        return std::nullopt;
    }
    PowerSources::Source source;
    source.name = folder.filename().string();
    source.charging = SysfsText::firstLine(folder / "status") == "Charging";
    if (const auto capacity = SysfsText::number(folder / "capacity")) {
        source.currentCapacity = std::clamp<long long>(*capacity, 0, 100);
        source.maxCapacity = 100;
        return source;
    }
    // Drivers without "capacity" give energy (µWh) or charge (µAh) counters instead.
    for (const char* kind : {"energy", "charge"}) {
        const auto now = SysfsText::number(folder / (std::string(kind) + "_now"));
        const auto full = SysfsText::number(folder / (std::string(kind) + "_full"));
        if (now && full) {
            // In percent of the full charge, like "capacity"; a full charge of 0 is kept so
            // that charge() can refuse it.
            source.maxCapacity = *full > 0 ? 100 : 0;
            source.currentCapacity = *full > 0 ? percentOf(*now, *full) : *now;
            return source;
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<PowerSources::Source> PowerSources::sources() {
    std::vector<Source> found;
    for (const auto& entry : sortedEntries(SysfsText::at("/sys/class/power_supply"))) {
        const fs::path& folder = entry.path();
        if (auto battery = readBattery(folder)) {
            found.push_back(std::move(*battery));
        }
    }
    return found;
}

std::optional<int> PowerSources::charge(const Source& source) {
    if (source.maxCapacity <= 0) {
        return std::nullopt;
    }
    return static_cast<int>(static_cast<double>(source.currentCapacity) /
                            static_cast<double>(source.maxCapacity) * 100.0);
}
