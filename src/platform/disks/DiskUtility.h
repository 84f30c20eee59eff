#pragma once

#include "platform/disks/DiskIdentity.h"

#include <nlohmann/json.hpp>
#include <string>

// The disk utility the disk inventory reads: dictionaries with the inventory's keys
// ("AllDisksAndPartitions", "DeviceIdentifier", "MediaName", "TotalSize", ...), and the three
// commands that change a disk. Every call blocks; call it off the GUI thread.
class DiskUtility {
public:
    // A dictionary, or null with the reason when the utility could not answer.
    struct Answer {
        nlohmann::json dictionary;
        std::string error;
    };
    struct Outcome {
        bool succeeded = false;
        std::string message; // why it failed, for the user
    };

    virtual ~DiskUtility() = default;

    // {"AllDisksAndPartitions": [{"DeviceIdentifier", "Partitions": [...]}, ...]}
    virtual Answer list() const = 0;
    // The details of one disk or partition, by device node ("/dev/sda1").
    virtual Answer info(const std::string& deviceNode) const = 0;
    // {"Containers": [{"DesignatedPhysicalStore", "Volumes": [...]}, ...]}: the encrypted and
    // LVM containers with the volumes inside them.
    virtual Answer containerList() const = 0;

    // Unmounts the volume (or every volume of the disk) and ejects or powers off its drive.
    virtual Outcome eject(const DiskIdentity& device) const = 0;
    virtual Outcome rename(const DiskIdentity& volume, const std::string& newName) const = 0;
    // Makes a new, empty file system of the same type and label on the volume.
    virtual Outcome format(const DiskIdentity& volume) const = 0;
};
