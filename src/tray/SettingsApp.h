#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The desktop's own settings application, the tray panel's "System Preferences".
class SettingsApp {
public:
    // The program to start for a desktop (XDG_CURRENT_DESKTOP, a colon list) among those
    // installed: the desktop's own first, else the first one found.
    static std::optional<std::string>
    program(std::string_view currentDesktop,
            const std::function<bool(const std::string&)>& installed);
    // The same for this session, looking programs up on PATH.
    static std::optional<std::string> program();
};
