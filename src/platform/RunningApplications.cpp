/*
 * Finds running desktop applications by scanning the numeric entries of /proc under the system
 * root. desktopIds reads each process's cgroup file, turns the innermost systemd app unit named
 * there into a desktop ID, and collects each ID once. processes gathers each process's owner,
 * cgroup text, launched desktop entry and executable link, sorted by PID. A file that cannot be
 * read yields empty text, so such a process contributes no ID.
 */
#include "platform/RunningApplications.h"

#include "platform/Domains.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Launcher prefixes that may stand before the ID in a unit name. They are stripped, so
// "app-gnome-org.foo.App-123.scope" yields "org.foo.App".
constexpr std::string_view kLaunchers[] = {"gnome",    "kde",  "flatpak", "dbus", "xfce",
                                           "cinnamon", "mate", "lxqt",    "sway"};

// systemd escapes "-" inside a name as "\x2d".
std::string unescapeUnitName(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // i + 3 < size ensures both hex digits exist. "a\x2db" becomes "a-b", and i skips past the
        // escape.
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
    // Only the first matching launcher is stripped, and only when a '-' follows it, so "gnomeapp"
    // stays whole.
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

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::optional<std::string> RunningApplications::desktopIdFromCgroup(std::string_view cgroup) {
    std::istringstream lines{std::string(cgroup)};
    for (std::string line; std::getline(lines, line);) {
        // HIERARCHY:CONTROLLERS:PATH; the innermost app unit on the path names the application.
        std::vector<std::string> units;
        // The path is the text after the last ':'. With no ':', npos + 1 is 0 and the whole line
        // is used.
        std::istringstream path(line.substr(line.rfind(':') + 1));
        for (std::string unit; std::getline(path, unit, '/');) {
            units.push_back(std::move(unit));
        }
        // Scanning from the deepest unit means a nested app unit wins over an enclosing one. The
        // first line that names an app decides the result.
        for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
            if (auto id = idFromUnit(*unit)) {
                return id;
            }
        }
    }
    return std::nullopt;
}

fs::path RunningApplications::launchedEntryFromEnviron(std::string_view environ, int pid) {
    constexpr std::string_view kFile = "GIO_LAUNCHED_DESKTOP_FILE=";
    constexpr std::string_view kPid = "GIO_LAUNCHED_DESKTOP_FILE_PID=";
    std::string_view file;
    std::string_view launchedPid;
    // Each variable ends at a NUL. If the last one has none, find gives npos and the rest of the
    // text is consumed. A variable that appears twice keeps its later value.
    while (!environ.empty()) {
        const auto end = environ.find('\0');
        const std::string_view variable = environ.substr(0, end);
        if (variable.starts_with(kFile)) {
            file = variable.substr(kFile.size());
        } else if (variable.starts_with(kPid)) {
            launchedPid = variable.substr(kPid.size());
        }
        environ.remove_prefix(end == std::string_view::npos ? environ.size() : end + 1);
    }
    // The PID is compared as decimal text, so pid 4321 matches only "4321". A missing PID variable
    // yields an empty path.
    return launchedPid == std::to_string(pid) ? fs::path(file) : fs::path();
}

std::vector<RunningApplications::Process> RunningApplications::processes() {
    std::vector<Process> found;
    std::error_code error;
    // A /proc that cannot be opened yields no entries instead of an exception.
    for (const auto& entry : fs::directory_iterator(Domains::system("/proc"), error)) {
        const std::string name = entry.path().filename().string();
        // Only all-digit names are processes; entries such as "self" are skipped.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        Process process;
        process.pid = std::stoi(name);
        struct stat status {};
        // The owner of /proc/PID is the process's user. A process that has exited fails here and
        // is left out.
        if (::stat(entry.path().c_str(), &status) != 0) {
            continue;
        }
        process.uid = status.st_uid;
        process.cgroup = textOf(entry.path() / "cgroup");
        process.launchedEntry =
            launchedEntryFromEnviron(textOf(entry.path() / "environ"), process.pid);
        std::error_code unreadable;
        // An exe link that cannot be read, such as another user's, leaves an empty path instead of
        // throwing.
        process.executable = fs::read_symlink(entry.path() / "exe", unreadable);
        found.push_back(std::move(process));
    }
    // Directory order is arbitrary, so the list is sorted to give ascending PIDs.
    std::sort(found.begin(), found.end(),
              [](const Process& a, const Process& b) { return a.pid < b.pid; });
    return found;
}

std::vector<std::string> RunningApplications::desktopIds() {
    std::vector<std::string> ids;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Domains::system("/proc"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        // The linear search keeps each ID once, however many processes one application runs.
        if (auto id = desktopIdFromCgroup(textOf(entry.path() / "cgroup"));
            id && std::find(ids.begin(), ids.end(), *id) == ids.end()) {
            ids.push_back(*id);
        }
    }
    return ids;
}
