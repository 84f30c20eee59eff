#pragma once

#include "common/RemovalExecutorDelegate.h"
#include "platform/apps/PackageOwner.h"

#include <cstdint>
#include <string>

// One item of the Uninstaller: a listed application, widget or plug-in, or one of the
// related entries found for it. An entry is removed by path, checked against what it was
// when it was found.
class AppItem : public RemovalItem {
public:
    enum class Kind { Application, Widget, Plugin, RelatedEntry };

    bool isSystemApp = false;
    bool bIsGetSize = false;
    std::string name;
    std::string filePath;
    std::string bundleID; // desktop-file ID, Flatpak app ID, snap or extension ID
    std::string bundleVersion;
    std::string isSystemAppStr = "NO";
    std::string size = "0KB";

    Kind kind = Kind::Application;
    std::uint64_t bytes = 0; // the size as a number, once computed
    std::string relatedName; // the name its leftovers are looked for by
    std::string iconName;    // the entry's Icon: a theme name or a file
    PackageOwner owner;
    RemovalExpectation found;   // the item as found, for the remover's last check
    bool ticked = true;         // a related entry's tick when it is offered
    bool holdsUserData = false; // a related entry keeping the user's own data (offered unticked)

    std::string path() const override { return filePath; }
    RemovalExpectation expectation() const override { return found; }
};
