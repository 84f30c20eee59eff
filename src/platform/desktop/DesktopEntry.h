#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The keys of a desktop entry's [Desktop Entry] group that decide what an entry is and who
// installed it. Localised keys hold the value for the user's language.
struct DesktopEntry {
    std::filesystem::path file;
    std::string type;
    std::string name;
    std::string untranslatedName; // Name without a locale
    std::string exec;
    std::string tryExec;
    std::string icon;
    bool hidden = false;
    bool noDisplay = false;
    bool autostartEnabled = true; // X-GNOME-Autostart-enabled
    std::vector<std::string> onlyShowIn;
    std::vector<std::string> notShowIn;
    std::string flatpakId;            // X-Flatpak: the app ID of an exported Flatpak entry
    std::string snapInstanceName;     // X-SnapInstanceName: the snap that exported the entry
    std::string appImageName;         // X-AppImage-Name
    std::string appImageVersion;      // X-AppImage-Version
    bool appImageIntegration = false; // any X-AppImage-* key

    // The program the entry starts: TryExec, else the first word of Exec.
    std::string program() const;
    // Whether a session of the given desktops (XDG_CURRENT_DESKTOP, in order) shows the
    // entry: OnlyShowIn needs one of them, NotShowIn excludes each of them.
    bool isShownIn(const std::vector<std::string>& desktops) const;
};
