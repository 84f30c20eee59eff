/*
 * Reads the device, inode and mount ID of a file system object through a single statx call that
 * never follows a final symbolic link. The three public calls differ only in how the object is
 * named: an open descriptor, a name inside a folder descriptor, or a path from the working
 * directory.
 */
#include "platform/FileIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

std::optional<FileIdentity> identityAt(int folderFd, const char* name, int flags) {
    struct statx info {};
    if (::statx(folderFd, name, flags | AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                STATX_INO | STATX_MNT_ID, &info) != 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    // A kernel that reports no mount ID leaves STATX_MNT_ID out of stx_mask, and the field is then
    // 0.
    identity.mountId = (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0;
    return identity;
}

} // namespace

std::optional<FileIdentity> FileIdentity::ofFd(int fd) {
    // With AT_EMPTY_PATH and an empty name, statx describes fd itself, whatever kind of object it
    // is.
    return identityAt(fd, "", AT_EMPTY_PATH);
}

std::optional<FileIdentity> FileIdentity::at(int folderFd, const char* name) {
    return identityAt(folderFd, name, 0);
}

std::optional<FileIdentity> FileIdentity::ofPath(const std::filesystem::path& path) {
    return identityAt(AT_FDCWD, path.c_str(), 0);
}
