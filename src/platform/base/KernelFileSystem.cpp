/*
 * Tells whether an open folder lies on one of the kernel's own file systems: fstatfs gives the
 * file system type of the descriptor, and that type is looked up in a fixed table of magic
 * numbers.
 */
#include "platform/base/KernelFileSystem.h"

#include <algorithm>
#include <array>
#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// Not in every kernel's headers.
constexpr unsigned long kConfigFsMagic = 0x62656570;
constexpr unsigned long kFuseCtlMagic = 0x65735543;
constexpr unsigned long kMqueueMagic = 0x19800202;

// The array size must match the number of listed types; any type added here is one more file
// system that size walks skip.
constexpr std::array<unsigned long, 15> kKernelViews = {
    PROC_SUPER_MAGIC,   SYSFS_MAGIC,         DEBUGFS_MAGIC,  TRACEFS_MAGIC, SECURITYFS_MAGIC,
    CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, PSTOREFS_MAGIC, BPF_FS_MAGIC,  EFIVARFS_MAGIC,
    BINFMTFS_MAGIC,     DEVPTS_SUPER_MAGIC,  kConfigFsMagic, kFuseCtlMagic, kMqueueMagic};

} // namespace

bool KernelFileSystem::holds(int folderFd) {
    struct statfs info {};
    // When fstatfs fails the answer is false, so the caller treats the folder as an ordinary one.
    if (::fstatfs(folderFd, &info) != 0) {
        return false;
    }
    const auto type = static_cast<unsigned long>(info.f_type);
    return std::find(kKernelViews.begin(), kKernelViews.end(), type) != kKernelViews.end();
}
