#pragma once

#include <string>
#include <vector>

// The desktop's own settings pages: GNOME Settings, else KDE's.
class DesktopPanels {
public:
    enum class Panel { Bluetooth, DesktopPicture, SystemInformation };

    // The command line that opens the panel; empty when no known settings program is
    // installed.
    static std::vector<std::string> command(Panel panel);
};
