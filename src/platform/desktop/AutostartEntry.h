#pragma once

#include "platform/removal/FileRemover.h"

#include <filesystem>
#include <string>

// One program or document the session starts at login, as the autostart folders describe it.
struct AutostartEntry {
    std::filesystem::path entry; // the .desktop file that decides (the user's, if any)
    std::string name;            // Name for the user's language; may be empty
    std::string target;          // the program or document it starts; a folder ends in "/"
    std::string command;         // the Exec line it runs, as written
    std::string iconName;        // Icon: a theme name or a file
    bool hidden = false;         // kept from starting (Hidden, X-GNOME-Autostart-enabled)
    bool system = false;         // from a machine-wide folder, maybe hidden by a user's copy
    bool missing = false;        // its program or document cannot be found
    bool otherDesktop = false;   // OnlyShowIn/NotShowIn keep it out of this session
    RemovalExpectation found;    // the entry file as listed, for the remover's last check
};
