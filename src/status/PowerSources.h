#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The machine's batteries from /sys/class/power_supply, in name order. Mains adapters and
// the batteries of peripherals (mice, keyboards) are not listed. Stateless.
class PowerSources {
public:
    struct Source {
        std::string name;
        // Percent of the full charge; a maximum of 0 is a battery that reports no full charge.
        std::int64_t currentCapacity = 0;
        std::int64_t maxCapacity = 0;
        bool charging = false;
    };

    static std::vector<Source> sources();
    // currentCapacity / maxCapacity × 100, truncated; nothing for a maximum of 0.
    static std::optional<int> charge(const Source& source);
};
