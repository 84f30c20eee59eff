#pragma once

#include "platform/removal/FileRemover.h"

#include <cstdint>
#include <string>

// One listed startup item: what an autostart entry starts, as the screen shows it.
struct StartupItem {
    std::string image;   // icon: the entry's Icon, "folder" for a folder, else empty (file icon)
    std::string name;    // the entry's Name, else the last path component
    std::string subName; // the extension of path (the Kind column); empty for a folder
    std::string path;    // the program or document started; a folder ends in "/"
    std::string command; // the command line the entry runs, as written
    bool bIsSelected = false; // starts hidden: kept from starting at login
    std::string bundleID;     // the entry's desktop-file ID
    bool isSystemApp = false; // a machine-wide entry (/etc/xdg/autostart)
    std::string bundleVersion;
    std::int64_t date = 0;     // when path was created (seconds since the epoch), 0 unknown
    std::string entry;         // the autostart .desktop file that decides
    bool otherDesktop = false; // OnlyShowIn/NotShowIn keep it out of this session
    bool missing = false;      // its program or document is gone: it starts nothing
    RemovalExpectation found;  // the entry as last listed
};
