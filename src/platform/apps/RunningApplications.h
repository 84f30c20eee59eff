#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

class DesktopCatalogue;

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

    // One launched application: the main process of a desktop entry.
    struct Application {
        int pid = 0;
        unsigned long long startTicks = 0; // with the PID, tells this process from a later one
        std::string id;                    // the desktop-file ID
        std::string name;
        std::string icon; // the entry's Icon: a theme name or a file
    };
    // What earlier looks found each process to be, so that a later look reads only the
    // processes that are new or run another program. One may be shared between threads.
    struct Memo {
        struct Named {
            std::string id;
            std::string name;
            std::string icon;
        };
        struct Seen {
            ino_t inode = 0;
            std::string executable;
            std::optional<Named> application;
        };
        std::mutex mutex;
        std::unordered_map<int, Seen> seen;
    };
    // The current user's launched applications, by ascending process ID, this program
    // excepted: a process belongs to an installed application (one with a desktop entry in
    // the catalogue, or the entry its launcher named) by its systemd unit, else by the
    // desktop entry its launcher named, else by its executable. A process whose parent
    // belongs to the same application is part of it and not listed again.
    static std::vector<Application> launched(const DesktopCatalogue& catalogue,
                                             Memo* memo = nullptr);
    // Ends a listed application with "/bin/kill PID" (the default signal), unless the process
    // ID now names another process. True when the kill ran and succeeded.
    static bool quit(const Application& application);
};
