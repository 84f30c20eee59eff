#include "platform/RunningApplications.h"

#include "platform/Domains.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLaunchers[] = {"gnome",    "kde",  "flatpak", "dbus", "xfce",
                                           "cinnamon", "mate", "lxqt",    "sway"};

// systemd escapes "-" inside a name as "\x2d".
std::string unescapeUnitName(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name.substr(i, 2) == "\\x" && i + 3 < name.size() &&
            std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
            text += static_cast<char>(std::stoi(std::string(name.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            text += name[i];
        }
    }
    return text;
}

std::optional<std::string> idFromUnit(std::string_view unit) {
    if (!unit.starts_with("app-")) {
        return std::nullopt;
    }
    unit.remove_prefix(4);
    if (unit.ends_with(".service")) {
        unit = unit.substr(0, unit.rfind('@'));
    } else if (unit.ends_with(".scope")) {
        unit = unit.substr(0, unit.rfind('-'));
    } else {
        return std::nullopt;
    }
    for (const auto launcher : kLaunchers) {
        if (unit.starts_with(launcher) && unit.size() > launcher.size() &&
            unit[launcher.size()] == '-') {
            unit.remove_prefix(launcher.size() + 1);
            break;
        }
    }
    if (unit.empty() || unit.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    return unescapeUnitName(unit);
}

} // namespace

std::optional<std::string> RunningApplications::desktopIdFromCgroup(std::string_view cgroup) {
    std::istringstream lines{std::string(cgroup)};
    for (std::string line; std::getline(lines, line);) {
        // HIERARCHY:CONTROLLERS:PATH; the innermost app unit on the path names the application.
        std::vector<std::string> units;
        std::istringstream path(line.substr(line.rfind(':') + 1));
        for (std::string unit; std::getline(path, unit, '/');) {
            units.push_back(std::move(unit));
        }
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            if (auto id = idFromUnit(*unit)) {
                return id;
            }
        }
    }
    return std::nullopt;
}

std::vector<std::string> RunningApplications::desktopIds() {
    std::vector<std::string> ids;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Domains::system("/proc"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        std::ifstream in(entry.path() / "cgroup");
        std::ostringstream text;
        text << in.rdbuf();
        if (auto id = desktopIdFromCgroup(text.str());
            id && std::find(ids.begin(), ids.end(), *id) == ids.end()) {
            ids.push_back(*id);
        }
    }
    return ids;
}
