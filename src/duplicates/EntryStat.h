#pragma once

#include "platform/base/FileIdentity.h"

#include <cstdint>
#include <sys/stat.h>

// The attributes the duplicate search reads of a folder entry, and what a removal compares
// with them later: taken with statx, never through a symbolic link, never triggering an
// automount.
class EntryStat {
public:
    // The entry name of the open folder folderFd (or a path, with AT_FDCWD); false when it
    // cannot be read.
    static bool at(int folderFd, const char* name, struct statx& info);
    // The open file or folder itself.
    static bool ofFd(int fd, struct statx& info);

    static FileIdentity identity(const struct statx& info);
    static std::int64_t modifiedNs(const struct statx& info);
    // The entry is the root of a mount other than its folder's (bind mounts of the same
    // device included).
    static bool isMountPoint(const struct statx& entry, const struct statx& folder);
};
