#pragma once

#include "junk/JunkCacheRules.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// Where junk lies on a Linux desktop: the folders whose direct entries the Junk Cleaner
// offers as items, per category, with the rules that keep harmful entries out and leave
// costly ones unticked.
class JunkCatalogue {
public:
    using Offer = JunkCacheRules::Offer;

    enum class Kind {
        UserCache,      // $XDG_CACHE_HOME
        PackageArchive, // downloaded .deb and .rpm files kept by the package manager
        PackageCache,   // one named package cache of the user's (~/.npm/_cacache, ...)
        ShaderCache,    // a game store's compiled shaders
        CrashReport,    // /var/crash
        CoreDump,       // systemd core dumps
        RotatedLog,     // old, rotated or compressed logs in /var/log
        SandboxCache,   // a sandboxed application's cache folder
        AppCache,       // an entry of a cache folder, whose own entries are the items
        MailAttachment, // attachments a mail client saved for viewing
        DeviceBackup,   // mobile-device backups
        Trash,          // the files/ folder of a Trash
    };

    struct Root {
        std::filesystem::path folder;
        Kind kind;
        // A trusted folder above it (the home, the system root, a volume): between the two no
        // link is followed. Empty: only the root's own name must not be a link.
        std::filesystem::path anchor;
        // AppCache: the cache entry this root is, whose rules reach its entries.
        // PackageCache: the one entry offered.
        std::string entry = {};
    };

    static constexpr int kCategoryCount = 5;

    // The roots of a category, in listing order; missing folders are included.
    static std::vector<Root> roots(int category);
    // The Trash folders: per removable-media volume its own trash folders, and the home
    // Trash once.
    static std::vector<std::filesystem::path> trashFolders();

    // Whether and how an entry of a root is offered: the root's own rule and the cache
    // table; never a socket, a pipe or a device. Mount points and files in use are the
    // scan's to refuse.
    static Offer offer(const Root& root, std::string_view name, mode_t mode,
                       bool plasmaSession = false);
};
