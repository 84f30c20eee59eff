/*
 * Chooses the desktop's settings program by walking the colon-separated desktop list against a
 * fixed table. When no listed desktop matches, it falls back to the first installed program in
 * table order. The installed test is passed in, so the live overload checks PATH and other callers
 * can supply their own.
 */
#include "tray/SettingsApp.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

struct DesktopSettings {
    std::string_view desktop;
    const char* program;
};

constexpr std::array<DesktopSettings, 6> kPrograms{{
    {"GNOME", "gnome-control-center"},
    {"Unity", "gnome-control-center"},
    {"KDE", "systemsettings"},
    {"XFCE", "xfce4-settings-manager"},
    {"MATE", "mate-control-center"},
    {"X-Cinnamon", "cinnamon-settings"},
}};

// Looks in each PATH folder for an executable of that name. Empty entries are skipped, and without
// PATH set only /usr/bin and /bin are searched.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && ::access((folder + '/').append(program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string>
SettingsApp::program(std::string_view currentDesktop,
                     const std::function<bool(const std::string&)>& installed) {
    // For "ubuntu:GNOME", the first pass finds no row named ubuntu and the second returns
    // gnome-control-center if it is installed. A desktop whose program is missing falls through to
    // the next name.
    while (!currentDesktop.empty()) {
        const std::size_t colon = currentDesktop.find(':');
        const std::string_view name = currentDesktop.substr(0, colon);
        for (const DesktopSettings& row : kPrograms) {
            if (row.desktop == name && installed(row.program)) {
                return row.program;
            }
        }
        currentDesktop =
            colon == std::string_view::npos ? std::string_view() : currentDesktop.substr(colon + 1);
    }
    // No listed desktop matched, so any installed program is used, first in table order.
    for (const DesktopSettings& row : kPrograms) {
        if (installed(row.program)) {
            return row.program;
        }
    }
    return std::nullopt;
}

std::optional<std::string> SettingsApp::program() {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return program(desktop != nullptr ? desktop : "", &onPath);
}
