/*
 * Builds the command that opens one settings panel: gnome-control-center with the panel's GNOME
 * name when found, else for system information kinfocenter alone, else systemsettings with the
 * panel's KDE module, else an empty command. names pairs each Panel with the argument each program
 * takes.
 */
#include "platform/desktop/DesktopPanels.h"

#include "platform/base/ProgramPath.h"

namespace {

struct PanelNames {
    const char* gnome; // gnome-control-center PANEL
    const char* kde;   // systemsettings MODULE
};

PanelNames names(DesktopPanels::Panel panel) {
    switch (panel) {
    case DesktopPanels::Panel::Bluetooth:
        return {"bluetooth", "kcm_bluetooth"};
    case DesktopPanels::Panel::DesktopPicture:
        return {"background", "kcm_wallpaper"};
    case DesktopPanels::Panel::SystemInformation:
        return {"info-overview", "kcm_about-distro"};
    }
    // Reached only for a value outside the enumerators; gives empty names.
    return {"", ""};
}

} // namespace

std::vector<std::string> DesktopPanels::command(Panel panel) {
    if (const auto gnome = ProgramPath::find("gnome-control-center"); !gnome.empty()) {
        return {gnome, names(panel).gnome};
    }
    if (panel == Panel::SystemInformation) {
        if (const auto info = ProgramPath::find("kinfocenter"); !info.empty()) {
            return {info};
        }
    }
    if (const auto kde = ProgramPath::find("systemsettings"); !kde.empty()) {
        return {kde, names(panel).kde};
    }
    return {};
}
