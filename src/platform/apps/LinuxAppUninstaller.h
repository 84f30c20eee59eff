#pragma once

#include "platform/apps/AppUninstaller.h"

// Flatpak apps through `flatpak uninstall`, snaps through `snap remove`, distribution
// packages through PackageKit. Programs come from PATH.
class LinuxAppUninstaller : public AppUninstaller {
public:
    Outcome uninstall(const PackageOwner& owner) override;
};
