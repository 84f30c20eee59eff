#pragma once

#include "platform/disks/DiskIdentity.h"
#include "system/VolumeDetail.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One node of the disk tree: a disk (isDisk) with its volumes in chrArr, or a volume.
// An empty string stands for a value the disk utility did not give.
struct DiskAndVolume : VolumeDetail {
    std::string diskType;      // how the device is connected ("USB", "SATA", "Disk Image")
    std::string diskId;        // "sda1", without "/dev/"
    std::string diskMediaName; // model name
    std::string diskSMARTStatus;
    std::string diskContent; // partition map of a disk, kind of a partition
    std::string diskEx;      // file-system name as users know it
    std::string diskMount;
    std::string vORpStr; // "Virtual" or "Physical"
    std::string diskUUID;
    bool isInter = false;
    bool isSolidState = false;
    bool isWritable = false;
    bool isDisk = false;
    bool honoursOwners = false; // the volume honours file ownership
    std::int32_t chrCount = 0;
    // Bytes in use as df counts them, (f_blocks - f_bfree) * f_frsize: the blocks kept for
    // root are neither free to the user nor used.
    std::uint64_t nUsedSize = 0;
    std::vector<std::shared_ptr<DiskAndVolume>> chrArr;

    // What the device was at the scan, for the re-check before an action.
    DiskIdentity m_identity;
};

using DiskNodes = std::vector<std::shared_ptr<DiskAndVolume>>;
