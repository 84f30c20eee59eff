#pragma once

#include <cstdint>
#include <string>

// What a disk or volume was when the user saw it. Before eject, rename or format the adapter
// compares the device node's present state with it, because /dev/sdX names move between a
// scan and a click when disks come and go.
struct DiskIdentity {
    std::string identifier; // "sda1", without "/dev/"
    std::string deviceNode; // "/dev/sda1"
    std::string serial;     // the drive's serial number, or its WWN; empty when it has neither
    std::string volumeUUID; // the file system's UUID; empty for a whole disk
    std::string fsType;     // "ext4", "vfat", ...; empty for a whole disk
    std::string label;      // the file system's label as it was
    std::uint64_t bytes = 0;
};
