#pragma once

#include "platform/disks/DiskUtility.h"

#include <string>
#include <vector>

// The disk utility's queries and commands, through the wired DiskUtility. Every call blocks
// while the utility runs; call them off the GUI thread. A failed command writes "Error" to
// the log.
class DiskAndVolumeInfo {
public:
    static DiskUtility::Answer getAllDiskAndVolumes();
    // The details of a disk or partition by device path ("/dev/sda1"); null for an empty one.
    static DiskUtility::Answer getDiskInfo(const std::string& devicePath);
    // The same query, under the name the legacy main-volume figures use.
    static DiskUtility::Answer GetMainDiskInfo(const std::string& devicePath);
    static DiskUtility::Answer apfsList();

    // Ejects the device; false without acting for an empty identifier.
    static DiskUtility::Outcome ejcDiskWithGuid(const DiskIdentity& device);
    // Ejects each device in turn and answers the first failure. A device already gone with
    // an earlier one of the same disk (its drive powered off) counts as ejected.
    static DiskUtility::Outcome ejectAll(const std::vector<DiskIdentity>& devices);
    // Renames the volume; false without acting for an empty name. A name the volume's file
    // system cannot take whole is refused, never cut.
    static DiskUtility::Outcome renameDiskWithGuid(const DiskIdentity& volume,
                                                   const std::string& newName);
    // A new, empty file system of the same type and label on the volume.
    static DiskUtility::Outcome reformat(const DiskIdentity& volume);
};
