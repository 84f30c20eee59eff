/*
 * Builds the command line that opens a settings panel in whichever desktop's settings program can
 * be found. GNOME's control center is preferred and is given a panel name; for system information
 * KDE's kinfocenter comes next; KDE's systemsettings is last and is given a module name. An empty
 * command means that none of these programs was found.
 */
#include "platform/DesktopPanels.h"

#include "platform/ProgramPath.h"

namespace {

const char* gnomePanel(DesktopPanels::Panel panel) {
    switch (panel) {
    case DesktopPanels::Panel::Bluetooth:
        return "bluetooth";
    case DesktopPanels::Panel::DesktopPicture:
        return "background";
    case DesktopPanels::Panel::SystemInformation:
        return "info-overview";
    }
    // Reached only for a value outside the enum.
    return "";
}

const char* kdeModule(DesktopPanels::Panel panel) {
    switch (panel) {
    case DesktopPanels::Panel::Bluetooth:
        return "kcm_bluetooth";
    case DesktopPanels::Panel::DesktopPicture:
        return "kcm_wallpaper";
    case DesktopPanels::Panel::SystemInformation:
        return "kcm_about-distro";
    }
    return "";
}

} // namespace

std::vector<std::string> DesktopPanels::command(Panel panel) {
    if (const auto gnome = ProgramPath::find("gnome-control-center"); !gnome.empty()) {
        return {gnome, gnomePanel(panel)};
    }
    if (panel == Panel::SystemInformation) {
        if (const auto info = ProgramPath::find("kinfocenter"); !info.empty()) {
            return {info};
        }
    }
    if (const auto kde = ProgramPath::find("systemsettings"); !kde.empty()) {
        return {kde, kdeModule(panel)};
    }
    return {};
}
