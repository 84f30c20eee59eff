#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The desktop applications that are running, known by their desktop-file IDs: desktops start
// each application in a systemd unit named after its entry, app-[LAUNCHER-]ID-N.scope or
// app-[LAUNCHER-]ID@N.service, which /proc/PID/cgroup names.
class RunningApplications {
public:
    // Every running application's ID, once each, in no particular order.
    static std::vector<std::string> desktopIds();
    // The application ID in the text of a /proc/PID/cgroup file, if its unit names one.
    static std::optional<std::string> desktopIdFromCgroup(std::string_view cgroup);
};
