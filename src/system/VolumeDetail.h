#pragma once

#include <cstdint>
#include <string>

// One disk or volume, as the Junk Cleaner's volume list and the disk inventory know it.
struct VolumeDetail {
    std::int16_t volRefNumber = 0; // the mount's id, folded to 16 bits
    std::uint64_t volType = 0;     // the file-system type code (statfs f_type)
    bool bIsDefaultVol = false;    // mounted at "/"
    std::string volumeName;
    std::string freeSpace; // size strings
    std::string totalSpace;
    std::string volRootDir; // mount point, or the device node of a disk or partition
    std::string volIcon;    // image name; empty until a screen chooses one
    bool bCanEject = false;
    std::uint64_t nTotalSize = 0;
    std::uint64_t nFreeSize = 0;
};
