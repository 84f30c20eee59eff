/*
 * Finds which installed desktop applications the user is running by scanning /proc below the
 * Domains::system root. A process is tied to a desktop ID by its cgroup unit, else by
 * GIO_LAUNCHED_DESKTOP_FILE when the recorded PID is its own, else by the catalogue's lookup of
 * its executable. launched caches each PID's answer in a Memo keyed by /proc inode and executable,
 * and it hides children that share their parent's ID. quit checks the start time before
 * terminating, so a reused PID is left alone.
 */
#include "platform/apps/RunningApplications.h"

#include "platform/apps/ProcessStat.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/Domains.h"
#include "platform/desktop/DesktopCatalogue.h"
#include "platform/desktop/DesktopEntryReader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Launcher prefixes stripped after "app-"; only the first match is removed.
constexpr std::string_view kLaunchers[] = {"gnome",    "kde",  "flatpak", "dbus", "xfce",
                                           "cinnamon", "mate", "lxqt",    "sway"};

// systemd escapes "-" inside a name as "\x2d".
std::string unescapeUnitName(std::string_view name) {
    std::string text;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Needs two hex digits after \x; a short or malformed escape is copied unchanged. "a\x2db"
        // becomes "a-b".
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

std::string textOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A file of a /proc/PID folder, read whole; empty when it cannot be read.
std::string readAt(int folder, const char* name) {
    std::string text;
    const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return text;
    }
    char buffer[4096];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return text;
}

// readlink writes no terminating NUL, so the length is used; a result filling the whole buffer may
// be cut off and yields an empty string, as does an error.
std::string executableAt(int folder, const std::string& path) {
    char target[4096];
    const ssize_t length = ::readlinkat(folder, path.c_str(), target, sizeof target);
    return length > 0 && static_cast<std::size_t>(length) < sizeof target
               ? std::string(target, static_cast<std::size_t>(length))
               : std::string();
}

using Named = RunningApplications::Memo::Named;

// Only an installed application counts: a unit or variable naming no entry is a background
// helper of the session.
std::optional<Named> named(const std::string& id, const DesktopEntry* entry) {
    if (entry == nullptr) {
        return std::nullopt;
    }
    // An entry without a name shows its desktop ID instead.
    return Named{id, entry->name.empty() ? id : entry->name, entry->icon};
}

// Which application one process of the user belongs to, if any.
std::optional<Named> identify(int folder, int pid, const std::string& executable,
                              const DesktopCatalogue& catalogue) {
    // A cgroup ID is final: with no catalogue entry the process counts as no application, and the
    // other sources are not tried.
    if (auto id = RunningApplications::desktopIdFromCgroup(readAt(folder, "cgroup"))) {
        return named(*id, catalogue.byId(*id));
    }
    const fs::path launched =
        RunningApplications::launchedEntryFromEnviron(readAt(folder, "environ"), pid);
    if (!launched.empty()) {
        const std::string id = launched.stem().string();
        if (const DesktopEntry* entry = catalogue.byId(id)) {
            return named(id, entry);
        }
        // A launched file outside the catalogue is read directly; /x/org.gnome.Terminal.desktop
        // gives the ID org.gnome.Terminal from its stem.
        const auto entry = DesktopEntryReader::read(launched);
        return named(id, entry ? &*entry : nullptr);
    }
    const std::string id = catalogue.idOfExecutable(executable);
    return id.empty() ? std::nullopt : named(id, catalogue.byId(id));
}

bool isNumber(const char* name) {
    return *name != '\0' && std::all_of(name, name + std::strlen(name), ::isdigit);
}

} // namespace

std::optional<std::string> RunningApplications::desktopIdFromCgroup(std::string_view cgroup) {
    std::istringstream lines{std::string(cgroup)};
    for (std::string line; std::getline(lines, line);) {
        // HIERARCHY:CONTROLLERS:PATH; the innermost app unit on the path names the application.
        std::vector<std::string> units;
        // With no ':' rfind gives npos, and npos + 1 is 0, so the whole line is taken as the path.
        std::istringstream path(line.substr(line.rfind(':') + 1));
        for (std::string unit; std::getline(path, unit, '/');) {
            units.push_back(std::move(unit));
        }
        // Searched from the deepest unit up: in .../app.slice/app-gnome-firefox-1234.scope the
        // scope gives "firefox", and app.slice lacks the "app-" prefix.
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
    // A child that inherits these variables has another PID and gets an empty path, as does a
    // process without them.
    return launchedPid == std::to_string(pid) ? fs::path(file) : fs::path();
}

// Keeps every user's processes whose stat succeeds, with unreadable cgroup or environ files as
// empty text, sorted by PID.
std::vector<RunningApplications::Process> RunningApplications::processes() {
    std::vector<Process> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Domains::system("/proc"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        Process process;
        process.pid = std::stoi(name);
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) != 0) {
            continue;
        }
        process.uid = status.st_uid;
        process.cgroup = textOf(entry.path() / "cgroup");
        process.launchedEntry =
            launchedEntryFromEnviron(textOf(entry.path() / "environ"), process.pid);
        std::error_code unreadable;
        process.executable = fs::read_symlink(entry.path() / "exe", unreadable);
        found.push_back(std::move(process));
    }
    std::sort(found.begin(), found.end(),
              [](const Process& a, const Process& b) { return a.pid < b.pid; });
    return found;
}

// Each ID appears once, in the order /proc lists its first process; only cgroups are consulted.
std::vector<std::string> RunningApplications::desktopIds() {
    std::vector<std::string> ids;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(Domains::system("/proc"), error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
            continue;
        }
        if (auto id = desktopIdFromCgroup(textOf(entry.path() / "cgroup"));
            id && std::find(ids.begin(), ids.end(), *id) == ids.end()) {
            ids.push_back(*id);
        }
    }
    return ids;
}

std::vector<RunningApplications::Application>
RunningApplications::launched(const DesktopCatalogue& catalogue, Memo* memo) {
    Memo once;
    // Without a caller's memo, a local one lasts this call only, so every process is identified
    // afresh; the lock keeps calls sharing a memo from interleaving.
    Memo& known = memo != nullptr ? *memo : once;
    const std::lock_guard lock(known.mutex);
    std::vector<Application> found;
    std::map<int, int> parents; // pid to parent pid, of the processes found
    std::unordered_map<int, Memo::Seen> seen;
    const fs::path proc = Domains::system("/proc");
    DIR* folder = ::opendir(proc.c_str());
    if (folder == nullptr) {
        return found;
    }
    const auto self = static_cast<int>(::getpid());
    const auto user = ::getuid();
    while (const dirent* item = ::readdir(folder)) {
        if (!isNumber(item->d_name)) {
            continue;
        }
        const int pid = std::atoi(item->d_name);
        struct stat status {};
        if (pid == self || ::fstatat(::dirfd(folder), item->d_name, &status, 0) != 0 ||
            status.st_uid != user) {
            continue;
        }
        // A /proc/PID folder has a new inode for each process; a process that runs another
        // program has another executable.
        Memo::Seen now{status.st_ino,
                       executableAt(::dirfd(folder), std::string(item->d_name) + "/exe"),
                       std::nullopt};
        // A cached answer is reused only when inode and executable both match, so a new process
        // under a reused PID is identified again; processes naming no application are cached as an
        // empty answer.
        const auto before = known.seen.find(pid);
        if (before != known.seen.end() && before->second.inode == now.inode &&
            before->second.executable == now.executable) {
            now.application = before->second.application;
        } else if (const int fd =
                       ::openat(::dirfd(folder), item->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                   fd >= 0) {
            now.application = identify(fd, pid, now.executable, catalogue);
            ::close(fd);
        }
        // Only identified processes get a stat read; one that exited meanwhile gets none and is
        // left out.
        const auto stat = now.application ? ProcessStat::read(pid) : std::nullopt;
        if (stat) {
            found.push_back({pid, stat->startTicks, now.application->id, now.application->name,
                             now.application->icon});
            parents[pid] = stat->ppid;
        }
        seen.emplace(pid, std::move(now));
    }
    ::closedir(folder);
    // Replacing the whole map forgets PIDs no longer seen, so the memo does not grow with exited
    // processes.
    known.seen = std::move(seen);
    std::sort(found.begin(), found.end(),
              [](const Application& a, const Application& b) { return a.pid < b.pid; });
    std::map<int, std::string> ids;
    for (const Application& application : found) {
        ids[application.pid] = application.id;
    }
    // Drops a process whose parent was found with the same ID, so a multi-process application
    // shows once, by its topmost process.
    std::erase_if(found, [&](const Application& application) {
        const auto parent = ids.find(parents[application.pid]);
        return parent != ids.end() && parent->second == application.id;
    });
    return found;
}

bool RunningApplications::quit(const Application& application) {
    const auto now = ProcessStat::read(application.pid);
    // A different start time means the PID now belongs to another process, and nothing is sent.
    if (!now || now->startTicks != application.startTicks) {
        return false;
    }
    return ChildProcess::terminate(application.pid);
}
