#pragma once

#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <vector>

// Where junk lies on a Linux desktop: the folders whose direct entries the Junk Cleaner
// offers as items, per category, with the rules that keep harmful entries out.
class JunkCatalogue {
public:
    enum class Kind {
        UserCache,      // $XDG_CACHE_HOME
        PackageArchive, // downloaded .deb files kept by apt
        CrashReport,    // /var/crash, systemd core dumps
        RotatedLog,     // old, rotated or compressed logs in /var/log
        SandboxCache,   // a sandboxed application's cache folder
        AppCache,       // an entry of that folder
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
    };

    static constexpr int kCategoryCount = 5;

    // The roots of a category, in listing order; missing folders are included.
    static std::vector<Root> roots(int category);
    // The Trash folders: per removable-media volume its own trash folders, and the home
    // Trash once.
    static std::vector<std::filesystem::path> trashFolders();

    // Whether an entry of a root may be offered as an item: the root's own rule, the
    // exclusion table, and never a socket, a pipe or a device. Mount points are the scan's
    // to refuse.
    static bool isOffered(const Root& root, std::string_view name, mode_t mode);
};
