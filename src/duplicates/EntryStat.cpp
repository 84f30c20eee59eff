/*
 * Wraps Linux statx for an entry relative to an open folder, or for an open descriptor itself,
 * without following symlinks or triggering automounts. It derives file identity, nanosecond mtime
 * and mount-point tests from the result.
 */
#include "duplicates/EntryStat.h"

#include "platform/removal/SafeTreeRemover.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

namespace {

constexpr unsigned kWanted =
    STATX_TYPE | STATX_MODE | STATX_INO | STATX_NLINK | STATX_SIZE | STATX_MTIME | STATX_MNT_ID;

bool statxAt(int folderFd, const char* name, int flags, struct statx& info) {
    return ::statx(folderFd, name,
                   flags | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT, kWanted,
                   &info) == 0;
}

std::uint64_t mountIdOf(const struct statx& info) {
    // When the kernel leaves STATX_MNT_ID out of the mask, the mount ID is reported as 0.
    return (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0;
}

} // namespace

bool EntryStat::at(int folderFd, const char* name, struct statx& info) {
    return statxAt(folderFd, name, 0, info);
}

bool EntryStat::ofFd(int fd, struct statx& info) {
    // An empty name with AT_EMPTY_PATH makes statx describe fd itself.
    return statxAt(fd, "", AT_EMPTY_PATH, info);
}

FileIdentity EntryStat::identity(const struct statx& info) {
    return {makedev(info.stx_dev_major, info.stx_dev_minor), static_cast<ino_t>(info.stx_ino),
            mountIdOf(info)};
}

std::int64_t EntryStat::modifiedNs(const struct statx& info) {
    // With 2 s and 5 ns this gives 2000000005.
    return static_cast<std::int64_t>(info.stx_mtime.tv_sec) * 1000000000 + info.stx_mtime.tv_nsec;
}

bool EntryStat::isMountPoint(const struct statx& entry, const struct statx& folder) {
    return SafeTreeRemover::isMountPoint(entry, mountIdOf(folder), identity(folder).device);
}
