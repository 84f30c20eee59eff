#pragma once

#include <string>
#include <vector>

// The folders the Uninstaller walks for each kind, user folders before machine-wide ones.
class UninstallFolderLists {
public:
    // Desktop entries of the user and of XDG_DATA_DIRS (Flatpak and Snap exports included),
    // and ~/Applications for AppImages.
    static std::vector<std::string> applicationPaths();
    // GNOME Shell extensions, Plasma widgets, Cinnamon applets, desklets and extensions.
    static std::vector<std::string> widgetPaths();
    // Thumbnailers, GStreamer and file-manager extensions, GIMP plug-ins, spelling
    // dictionaries, input-method engines and browser native-messaging hosts.
    static std::vector<std::string> pluginPaths();
};
