/*
 * Builds the volume list once, in the constructor, from the mount table. Each mount is mapped to
 * its path under the system root, dropped if that path is already listed, and kept only if it is
 * "/" or a storage mount. The kept mounts are measured with statfs; a failed call or zero capacity
 * skips the mount, and the rest are stored with byte sizes, formatted sizes, name, root and eject
 * flag.
 */
#include "junk/DiskVolumes.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "platform/base/Domains.h"
#include "platform/disks/MountTable.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/statfs.h>

DiskVolumes::DiskVolumes() {
    for (const auto& mount : MountTable::read()) {
        const std::string root = Domains::system(mount.mountPoint).string();
        // Bind mounts and subvolumes show one file system several times.
        const bool listed =
            std::any_of(m_volumes.begin(), m_volumes.end(),
                        [&](const auto& volume) { return volume.volRootDir == root; });
        // "/" is kept even when MountTable does not class it as storage.
        if (listed || (mount.mountPoint != "/" && !MountTable::isStorage(mount))) {
            continue;
        }
        struct statfs info {};
        // A failure is logged with errno and the mount left out, so unreadable mounts never reach
        // the list.
        if (::statfs(root.c_str(), &info) != 0) {
            Log::write("statfs failed returned %d\n", errno);
            continue;
        }
        const auto blockSize =
            static_cast<std::uint64_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
        const std::uint64_t total = static_cast<std::uint64_t>(info.f_blocks) * blockSize;
        if (total == 0) {
            continue;
        }
        VolumeDetail volume;
        volume.volRefNumber = static_cast<std::int16_t>(mount.id);
        volume.volType = static_cast<std::uint64_t>(info.f_type);
        volume.bIsDefaultVol = mount.mountPoint == "/";
        volume.volumeName = volume.bIsDefaultVol
                                ? std::string("/")
                                : std::filesystem::path(mount.mountPoint).filename().string();
        volume.nTotalSize = total;
        // f_bavail counts only the blocks open to unprivileged users, so free space leaves out
        // blocks reserved for root.
        volume.nFreeSize = static_cast<std::uint64_t>(info.f_bavail) * blockSize;
        volume.totalSpace = CommUti::convertVolSpace(volume.nTotalSize);
        volume.freeSpace = CommUti::convertVolSpace(volume.nFreeSize);
        volume.volRootDir = root;
        volume.bCanEject = MountTable::isRemovableMediaMount(mount.mountPoint);
        m_volumes.push_back(std::move(volume));
    }
}
