#pragma once

#include <string>
#include <string_view>
#include <vector>

// The mounted file systems, from /proc/self/mountinfo (below the system root).
class MountTable {
public:
    struct Mount {
        int id = 0;
        std::string mountPoint; // as the kernel names it, unescaped
        std::string fsType;
        std::string source;
    };

    static std::vector<Mount> read();
    // Parses mountinfo text; malformed lines are skipped.
    static std::vector<Mount> parse(std::string_view text);
    // Undoes the kernel's octal escapes ("\040" for a space).
    static std::string unescape(std::string_view field);
    // True for kinds of file system that hold user files (not proc, tmpfs, overlay, ...).
    static bool isStorage(const Mount& mount);
    // True when the mount lies in a folder where desktops mount removable media.
    static bool isRemovableMediaMount(std::string_view mountPoint);
};
