#pragma once

#include "uninstall/AppItem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Builds the Uninstaller's items, and finds the files an application left in the user's and
// the machine's folders (settings, caches, logs, sandbox homes, data, downloaded installers).
class RelatedAppFilesScanner {
public:
    using Items = std::vector<std::shared_ptr<AppItem>>;
    // The two names an application's leftovers are recognised by.
    struct Names {
        std::string name;                         // N: the untranslated Name of its entry
        std::string id;                           // B: the desktop-file ID or the Flatpak app ID
        std::vector<std::filesystem::path> files; // its entry and its package's files
    };

    // An item for a desktop entry, an AppImage, an extension folder or a plug-in; appFlag is
    // the kind (0 applications, 1 widgets, 2 plug-ins). The owner is not looked up here.
    static std::shared_ptr<AppItem> getAppItemWithFilePath(const std::string& path, int appFlag);
    // The same with the size left for later ("0KB").
    static std::shared_ptr<AppItem> constructItem(const std::string& path, int appFlag);
    // The same with the size computed now.
    static std::shared_ptr<AppItem> aConstructItem(const std::string& path, int appFlag);
    static std::string getFileSizeItem(const std::string& path);
    // The bytes an item takes: what its package records, else its files and its own entry.
    static std::uint64_t itemBytes(const AppItem& item);

    // The item first, then each related entry once, in the order found; entries that also
    // belong to another listed application (others) are offered unticked, shared folders and
    // folders holding another application's files never. An AppImage's file follows its
    // entry.
    static Items relatedFilesToApplicationAtPath(const AppItem& item,
                                                 const std::vector<Names>& others);
    static Names namesOf(const AppItem& item);
};
