/*
 * Identifies a file by device, inode and mount id through statx, never following a final symlink.
 * It writes that identity as "device:inode:mount" text, which fromText() reads back.
 */
#include "platform/base/FileIdentity.h"

#include <charconv>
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
    return FileIdentity::of(info);
}

} // namespace

FileIdentity FileIdentity::of(const struct statx& info) {
    FileIdentity identity;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    // A kernel that does not report a mount id leaves STATX_MNT_ID out of the mask, and the id is
    // then 0.
    identity.mountId = (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0;
    return identity;
}

std::optional<FileIdentity> FileIdentity::ofFd(int fd) {
    // An empty name with AT_EMPTY_PATH makes statx describe the descriptor itself.
    return identityAt(fd, "", AT_EMPTY_PATH);
}

std::optional<FileIdentity> FileIdentity::at(int folderFd, const char* name) {
    return identityAt(folderFd, name, 0);
}

std::optional<FileIdentity> FileIdentity::ofPath(const std::filesystem::path& path) {
    return identityAt(AT_FDCWD, path.c_str(), 0);
}

std::string FileIdentity::text() const {
    return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(mountId);
}

std::optional<FileIdentity> FileIdentity::fromText(std::string_view text) {
    FileIdentity identity;
    const char* end = text.data() + text.size();
    // Parses one decimal field. Every field but the last must be followed by ":", and the last
    // must end the text. It returns where the next field starts, or null on any mismatch,
    // including a value too large for its field. "2049:131:27" gives 2049, 131 and 27, while
    // "2049:131" and "2049:131:27x" fail.
    const auto field = [end](const char* from, auto& value, bool last) -> const char* {
        const auto [next, error] = std::from_chars(from, end, value);
        if (error != std::errc() || next == from ||
            (last ? next != end : (next == end || *next != ':'))) {
            return nullptr;
        }
        return last ? next : next + 1;
    };
    const char* at = field(text.data(), identity.device, false);
    at = at != nullptr ? field(at, identity.inode, false) : nullptr;
    at = at != nullptr ? field(at, identity.mountId, true) : nullptr;
    if (at == nullptr) {
        return std::nullopt;
    }
    return identity;
}
