#pragma once

#include "platform/apps/PackageOwner.h"

#include <string>

// Removes an installed item through the one who installed it: a package manager, Flatpak or
// Snap. Synchronous (it may wait for a password prompt); call it from a worker thread.
class AppUninstaller {
public:
    struct Outcome {
        bool removed = false;
        std::string message; // why it stayed, for the user
    };

    virtual ~AppUninstaller() = default;
    // Only owners that manage their installs (deb, rpm, flatpak, snap); files of their own
    // (AppImages, unowned entries) go through the removal job instead.
    virtual Outcome uninstall(const PackageOwner& owner) = 0;
};
