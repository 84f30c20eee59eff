#pragma once

#include "platform/removal/FileRemover.h"

#include <sys/stat.h>

// The one deleting routine of Tidewell, for the user's ordinary delete and the privileged
// helper alike. It works only relative to folder descriptors: each folder is opened from
// its parent without following links or crossing into another mount (openat2 where the
// kernel has it), each entry is compared with the folder it was found in, a link is removed
// as a link, and a mount point (same-device bind mounts included) is never entered or
// removed. An item is checked against what was expected of it right before it goes.
class SafeTreeRemover {
public:
    struct Options {
        // Give the owner rights on its own locked folders inside the item (the user's
        // delete; the privileged helper needs no such help).
        bool openUpOwnFolders = false;
    };

    explicit SafeTreeRemover(Options options) : m_options(options) {}

    // Removes the entry name of the open folder parentFd, with everything below it.
    // expect.parent is the caller's to check; the rest is checked here.
    RemovalResult removeAt(int parentFd, const char* name, const RemovalExpectation& expect);

    // Whether the entry, described by statx relative to a folder on mount parentMountId, is
    // the root of a mount.
    static bool isMountPoint(const struct statx& entry, std::uint64_t parentMountId,
                             dev_t parentDevice);

private:
    struct Walk;
    bool removeEntry(Walk& walk, int parentFd, const char* name, const struct statx& info);
    bool removeFolder(Walk& walk, int parentFd, const char* name, const struct statx& info);
    bool removeEntries(Walk& walk, int folderFd, const struct statx& folder);

    Options m_options;
};
