#pragma once

#include "platform/disks/DiskIdentity.h"
#include "platform/disks/DiskUtility.h"

// Eject, relabel and format through the udisks2 daemon on the system bus (sd-bus, so Qt-free
// code and the command-line tool can use it). Each call first finds the device node among the
// daemon's block devices and checks it is still the disk and volume the user saw (serial or
// WWN, volume UUID, size); otherwise it changes nothing. The daemon may ask the user for a
// password through polkit.
class UDisksClient {
public:
    DiskUtility::Outcome eject(const DiskIdentity& device) const;
    DiskUtility::Outcome setLabel(const DiskIdentity& volume, const std::string& label) const;
    DiskUtility::Outcome format(const DiskIdentity& volume) const;
    // "Verified", "Failing" or "Not Supported" for the drive holding deviceNode; empty when
    // the daemon is not there to ask or does not know the node.
    std::string smartStatus(const std::string& deviceNode) const;
};
