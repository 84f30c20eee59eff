/*
 * Lists the backlights under the system root's /sys/class/backlight, reads each one's level from
 * sysfs as a fraction of its maximum, and writes a new level through the logind client held in
 * m_logind. The helpers in the unnamed namespace read a file's first word or number, rank a
 * backlight by its type, and give its maximum only when that is positive. displays decides the
 * order callers see; brightness and setBrightness both go through maximum, so a backlight without
 * a usable maximum can be neither read nor set.
 */
#include "platform/devices/SysfsBacklights.h"

#include "platform/base/Domains.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace {

std::filesystem::path backlightFolder() {
    return Domains::system("/sys/class/backlight");
}

// Gives an empty string when the file cannot be opened or is empty.
std::string firstWord(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string word;
    in >> word;
    return word;
}

// Nothing when the file is missing or does not start with a number.
std::optional<long> number(const std::filesystem::path& file) {
    std::ifstream in(file);
    long value = 0;
    if (!(in >> value)) {
        return std::nullopt;
    }
    return value;
}

// A lower rank sorts first; a missing or unknown type file gets rank 3.
int rank(const std::string& display) {
    const std::string type = firstWord(backlightFolder() / display / "type");
    return type == "firmware" ? 0 : type == "platform" ? 1 : type == "raw" ? 2 : 3;
}

std::optional<long> maximum(const std::string& display) {
    const auto max = number(backlightFolder() / display / "max_brightness");
    // A maximum of 0 or less is dropped, which keeps the division in brightness away from zero.
    return max && *max > 0 ? max : std::nullopt;
}

} // namespace

std::vector<std::string> SysfsBacklights::displays() {
    std::vector<std::pair<int, std::string>> ranked;
    std::error_code error;
    // With the error_code overload, a missing folder gives an empty range, so the list is empty
    // rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator(backlightFolder(), error)) {
        const std::string name = entry.path().filename().string();
        ranked.emplace_back(rank(name), name);
    }
    // Pairs sort by rank first, then by name, so two raw backlights keep a stable alphabetical
    // order.
    std::sort(ranked.begin(), ranked.end());
    std::vector<std::string> names;
    names.reserve(ranked.size());
    for (auto& [order, name] : ranked) {
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<double> SysfsBacklights::brightness(const std::string& display) {
    const auto max = maximum(display);
    const auto value = number(backlightFolder() / display / "brightness");
    if (!max || !value) {
        return std::nullopt;
    }
    // Clamped because the value read can exceed the maximum; for example 300 over 255 gives 1.0.
    return std::clamp(static_cast<double>(*value) / static_cast<double>(*max), 0.0, 1.0);
}

std::string SysfsBacklights::setBrightness(const std::string& display, double fraction) {
    const auto max = maximum(display);
    if (!max) {
        return "no maximum brightness";
    }
    // lround rounds halves away from zero: 0.5 of a maximum of 255 is 127.5, which becomes 128.
    const auto value = std::lround(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(*max));
    return m_logind.setBrightness("backlight", display, static_cast<std::uint32_t>(value)).message;
}
