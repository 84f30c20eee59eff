#pragma once

#include "platform/disks/MountTable.h"

#include <optional>
#include <string>
#include <vector>

// What the volumes of chosen items mean for erasing them, decided from the mount table and
// the disks' rotational flags (both read below the system root).
class ShredVolumeRules {
public:
    // Why overwriting in place may leave old copies of a file's blocks on this mount.
    enum Reach : unsigned {
        Reaches = 0,
        CopyOnWrite = 1, // btrfs, zfs: a write goes to new blocks
        SolidState = 2,  // the disk remaps blocks as it writes
        DataJournal = 4, // the journal holds copies of the data
    };

    static unsigned reachOf(const MountTable::Mount& mount, std::optional<bool> rotational);
    // The one line for the confirmation, or empty when overwriting reaches every item.
    static std::string warningFor(const std::vector<std::string>& paths);
    static std::string warningText(unsigned reach);

    // NTFS: the ntfs or ntfs3 drivers, or a FUSE block mount (ntfs-3g), which the udev
    // database confirms when it knows the device.
    static bool isNtfs(const MountTable::Mount& mount);
    // Whether a path lies on an NTFS volume.
    static bool isOnNtfs(const std::string& path);
};
