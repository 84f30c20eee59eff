#pragma once

#include "platform/apps/AppUninstaller.h"

#include <string>
#include <vector>

// Removes distribution packages through the PackageKit daemon on the system bus (sd-bus, so
// Qt-free code and the command-line tool can use it). It never lets PackageKit take other
// packages along: when some would have to go too, it refuses and names them.
class PackageKitClient {
public:
    AppUninstaller::Outcome removePackage(const std::string& name);

    // "name;version;arch;data" -> "name".
    static std::string packageName(const std::string& packageId);
};
