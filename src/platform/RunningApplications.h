#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop applications that are running, known by their desktop-file IDs: desktops start
// each application in a systemd unit named after its entry, app-[LAUNCHER-]ID-N.scope or
// app-[LAUNCHER-]ID@N.service, which /proc/PID/cgroup names.
class RunningApplications {
public:
    // One running process and what tells which application it belongs to.
    struct Process {
        int pid = 0;
        unsigned uid = 0;                      // the owner of /proc/PID
        std::string cgroup{};                  // the text of /proc/PID/cgroup
        std::filesystem::path launchedEntry{}; // GIO_LAUNCHED_DESKTOP_FILE, when set for it
        std::filesystem::path executable{};    // /proc/PID/exe, when readable
    };
    // Every process of the machine, by ascending process ID.
    static std::vector<Process> processes();
    // The desktop entry a launcher started a process with: GIO_LAUNCHED_DESKTOP_FILE of its
    // environment (NUL-separated), trusted only when GIO_LAUNCHED_DESKTOP_FILE_PID is the
    // process itself, as children inherit the variable.
    static std::filesystem::path launchedEntryFromEnviron(std::string_view environ, int pid);
    // Every running application's ID, once each, in no particular order.
    static std::vector<std::string> desktopIds();
    // The application ID in the text of a /proc/PID/cgroup file, if its unit names one.
    static std::optional<std::string> desktopIdFromCgroup(std::string_view cgroup);
};
