#pragma once

#include "platform/base/ChildProcess.h"
#include "platform/disks/DiskUtility.h"

#include <functional>

// The disk utility on Linux: the inventory from `lsblk -J -b -O` (the lsblk found on PATH)
// and statvfs, the commands through udisks2 on the system bus. Whole disks and loop devices
// are disks; a disk holding a file system without a partition table lists itself as its one
// partition; LUKS and LVM members are containers of the file systems inside them.
class LsblkDiskUtility : public DiskUtility {
public:
    // What lsblk answered; the fuzzer hands in answers of its own.
    using Lister = std::function<ChildProcess::Result()>;

    LsblkDiskUtility();
    explicit LsblkDiskUtility(Lister lister);

    Answer list() const override;
    Answer info(const std::string& deviceNode) const override;
    Answer containerList() const override;

    Outcome eject(const DiskIdentity& device) const override;
    Outcome rename(const DiskIdentity& volume, const std::string& newName) const override;
    Outcome format(const DiskIdentity& volume) const override;

private:
    Lister m_lister;
};
