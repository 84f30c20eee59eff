/*
 * Removes one entry and, for a folder, everything below it, working only through descriptors and
 * names relative to an open parent. removeAt checks the entry against the caller's expectation and
 * against mount boundaries, then removeEntry unlinks a file or hands a folder to removeFolder.
 * removeFolder opens the folder beneath its parent, confirms it is the inode that was stat'ed,
 * empties it through removeEntries and finally removes it. One Walk, shared by the whole descent,
 * gathers the freed bytes and the single failure that is reported, and a failed entry does not
 * stop its siblings from being tried.
 */
#include "platform/removal/SafeTreeRemover.h"

#include "platform/base/BeneathOpener.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/UniqueFd.h"

#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>

namespace {

// Mode and uid feed the type and ownership checks, size and nlink feed the freed bytes, mtime
// feeds the expectation, and the mount id feeds the mount checks.
constexpr unsigned kStatxWanted = STATX_TYPE | STATX_MODE | STATX_UID | STATX_INO | STATX_SIZE |
                                  STATX_MTIME | STATX_NLINK | STATX_MNT_ID;

bool statEntry(int folderFd, const char* name, struct statx& info) {
    return ::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kStatxWanted,
                   &info) == 0;
}

dev_t deviceOf(const struct statx& info) {
    return makedev(info.stx_dev_major, info.stx_dev_minor);
}

// 0 means the kernel did not report a mount id, and isMountPoint treats 0 as unknown.
std::uint64_t mountIdOf(const struct statx& info) {
    return (info.stx_mask & STATX_MNT_ID) != 0 ? info.stx_mnt_id : 0;
}

// 2 s and 5 ns give 2000000005.
std::int64_t modifiedNs(const struct statx& info) {
    return static_cast<std::int64_t>(info.stx_mtime.tv_sec) * 1000000000 + info.stx_mtime.tv_nsec;
}

int openFolderBelow(int parentFd, const char* name) {
    return BeneathOpener::open(parentFd, name, O_RDONLY | O_DIRECTORY);
}

// Ownership is judged against the effective user id.
bool ownedByUs(const struct statx& info) {
    return info.stx_uid == ::geteuid();
}

} // namespace

struct SafeTreeRemover::Walk {
    static bool isPermission(int error) { return error == EACCES || error == EPERM; }

    RemovalResult result;

    // Keeps the first failure, but a permission failure outranks the others: it is the one
    // administrator rights can help with.
    bool fail(int error, std::string_view name, std::string_view why = {}) {
        // A later EACCES replaces an earlier ENOTEMPTY, but a second EACCES does not replace the
        // first. The answer is always false, so callers can write "ok || walk.fail(...)".
        if (result.error == 0 || (isPermission(error) && !isPermission(result.error))) {
            result.error = error;
            result.reason = std::string(name) + ": " +
                            (why.empty() ? std::string(std::strerror(error)) : std::string(why));
        }
        return false;
    }
};

// When the kernel reports the mount-root attribute and it is set, the answer is yes. Otherwise a
// different device, or two known mount ids that differ, counts as a mount point, and a mount id of
// 0 on either side is ignored.
bool SafeTreeRemover::isMountPoint(const struct statx& entry, std::uint64_t parentMountId,
                                   dev_t parentDevice) {
    if ((entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
        (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
        return true;
    }
    const std::uint64_t mountId = mountIdOf(entry);
    return deviceOf(entry) != parentDevice ||
           (mountId != 0 && parentMountId != 0 && mountId != parentMountId);
}

RemovalResult SafeTreeRemover::removeAt(int parentFd, const char* name,
                                        const RemovalExpectation& expect) {
    Walk walk;
    struct statx parent {};
    struct statx info {};
    // Stats the parent folder itself through AT_EMPTY_PATH, to get its device and mount id.
    if (::statx(parentFd, "", AT_EMPTY_PATH, kStatxWanted, &parent) != 0) {
        walk.fail(errno, name);
        return walk.result;
    }
    if (!statEntry(parentFd, name, info)) {
        // An item that is already gone counts as removed.
        if (errno == ENOENT) {
            walk.result.removed = true;
        } else {
            walk.fail(errno, name);
        }
        return walk.result;
    }
    // Each expectation is optional. Size and mtime are compared only for regular files, so a
    // folder whose size or time has moved is not treated as changed.
    const bool changed =
        (expect.item && FileIdentity::of(info) != *expect.item) ||
        (expect.size && S_ISREG(info.stx_mode) && info.stx_size != *expect.size) ||
        (expect.modifiedNs && S_ISREG(info.stx_mode) && modifiedNs(info) != *expect.modifiedNs);
    if (changed) {
        walk.fail(ESTALE, name, "changed since it was found");
        return walk.result;
    }
    if (isMountPoint(info, mountIdOf(parent), deviceOf(parent))) {
        walk.fail(EXDEV, name, "a mount point");
        return walk.result;
    }
    // emptyFolder asks for a plain rmdir, so a folder that is not empty fails with the rmdir error
    // instead of being emptied.
    if (expect.emptyFolder && S_ISDIR(info.stx_mode)) {
        walk.result.removed = ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT ||
                              walk.fail(errno, name);
        return walk.result;
    }
    walk.result.removed = removeEntry(walk, parentFd, name, info);
    return walk.result;
}

bool SafeTreeRemover::removeEntry(Walk& walk, int parentFd, const char* name,
                                  const struct statx& info) {
    if (S_ISDIR(info.stx_mode)) {
        return removeFolder(walk, parentFd, name, info);
    }
    // Only the last link of a file frees its bytes.
    const std::uint64_t freed = S_ISREG(info.stx_mode) && info.stx_nlink == 1 ? info.stx_size : 0;
    // Bytes are counted only after the unlink succeeds, and a 4096-byte file with two links adds
    // 0.
    if (::unlinkat(parentFd, name, 0) == 0) {
        walk.result.freedBytes += freed;
        return true;
    }
    // ENOENT counts as success, because the entry was removed in between.
    return errno == ENOENT || walk.fail(errno, name);
}

bool SafeTreeRemover::removeFolder(Walk& walk, int parentFd, const char* name,
                                   const struct statx& info) {
    UniqueFd folder(openFolderBelow(parentFd, name));
    // Only on EACCES, and only for a folder owned by the effective user, owner rwx is added while
    // the other mode bits are kept, and the open is tried once more.
    if (!folder.valid() && errno == EACCES && m_options.openUpOwnFolders && ownedByUs(info) &&
        ::fchmodat(parentFd, name, (info.stx_mode & 07777) | S_IRWXU, 0) == 0) {
        folder.reset(openFolderBelow(parentFd, name));
    }
    if (!folder.valid()) {
        return errno == ENOENT || walk.fail(errno, name);
    }
    // What was opened must be what was looked at: a folder swapped for another one (or a
    // link) in between is left alone.
    if (FileIdentity::ofFd(folder.get()) != FileIdentity::of(info)) {
        return walk.fail(ESTALE, name, "changed while being removed");
    }
    // Emptying comes before the folder's own rmdir. If emptying failed, the rmdir error is not
    // recorded, so the inner reason stays the one reported instead of the parent's ENOTEMPTY.
    const bool emptied = removeEntries(walk, folder.get(), info);
    if (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0) {
        return true;
    }
    if (errno == ENOENT) {
        return true;
    }
    return emptied ? walk.fail(errno, name) : false;
}

// For each listed name, the entry is stat'ed again; entries that vanished since listing are
// skipped. A mount point inside is reported and left, and the folder holding it then cannot be
// removed.
bool SafeTreeRemover::removeEntries(Walk& walk, int folderFd, const struct statx& folder) {
    bool ok = true;
    bool openedUp = false;
    for (const auto& entry : DirectoryReader::names(folderFd)) {
        struct statx info {};
        if (!statEntry(folderFd, entry.c_str(), info)) {
            if (errno != ENOENT) {
                ok = walk.fail(errno, entry);
            }
            continue;
        }
        if (isMountPoint(info, mountIdOf(folder), deviceOf(folder))) {
            ok = walk.fail(EXDEV, entry, "a mount point");
            continue;
        }
        if (removeEntry(walk, folderFd, entry.c_str(), info)) {
            continue;
        }
        // A folder of ours that we may not write: open it up once and try again.
        if (walk.result.error == EACCES && !openedUp && m_options.openUpOwnFolders &&
            ownedByUs(folder) && ::fchmod(folderFd, (folder.stx_mode & 07777) | S_IRWXU) == 0) {
            // openedUp limits the chmod to one try per folder. The recorded failure is set aside
            // so the retry is judged on its own, and it is put back if the retry fails without
            // recording anything new.
            openedUp = true;
            const int keptError = std::exchange(walk.result.error, 0);
            std::string keptReason = std::exchange(walk.result.reason, {});
            if (removeEntry(walk, folderFd, entry.c_str(), info)) {
                continue;
            }
            if (walk.result.error == 0) {
                walk.result.error = keptError;
                walk.result.reason = std::move(keptReason);
            }
        }
        // The failure is noted, but the loop goes on with the remaining entries.
        ok = false;
    }
    return ok;
}
