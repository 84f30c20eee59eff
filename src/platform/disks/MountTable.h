#pragma once

#include <optional>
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
        std::string device;       // "MAJOR:MINOR" of the file system
        std::string options;      // the mount's own options
        std::string superOptions; // the file system's options ("rw,data=journal")
    };

    static std::vector<Mount> read();
    // Parses mountinfo text; malformed lines are skipped.
    static std::vector<Mount> parse(std::string_view text);
    // Undoes the kernel's octal escapes ("\040" for a space).
    static std::string unescape(std::string_view field);
    // The mount a path lies on: the one with the path's mount id, else (for a table that is
    // not the running system's) the one with the longest mount point above the path.
    static std::optional<Mount> mountOf(const std::vector<Mount>& mounts, const std::string& path);
    // True for kinds of file system that hold user files (not proc, tmpfs, overlay, ...).
    static bool isStorage(const Mount& mount);
    // True when the mount lies in a folder where desktops mount removable media.
    static bool isRemovableMediaMount(std::string_view mountPoint);
};
