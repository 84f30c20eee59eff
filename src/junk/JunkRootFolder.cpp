/*
 * Opens a junk root's folder for scanning and refuses it when it is unfit to be emptied. open
 * first reaches the folder below its anchor without following links. On the descriptor it then
 * checks the owner (the user, or root for system kinds), that a non-system root is not the top of
 * another mount, and that a user cache is not a temporary folder, the home or one of its
 * ancestors. For an app cache, the folder holding it must not be one of those. A refused folder
 * yields an invalid descriptor with the reason logged, except when it is merely absent or a plain
 * file.
 */
#include "junk/JunkRootFolder.h"

#include "common/Log.h"
#include "platform/base/Domains.h"
#include "platform/removal/SafeTreeRemover.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/openat2.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Kind = JunkCatalogue::Kind;

namespace {

// O_NOFOLLOW refuses a link as the folder's own last name, which is all that roots without an
// anchor get.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The kinds under system folders: root may own them and they are exempt from the mount check.
bool isSystemRoot(Kind kind) {
    return kind == Kind::PackageArchive || kind == Kind::CrashReport || kind == Kind::CoreDump ||
           kind == Kind::RotatedLog;
}

// The folder below its anchor, no link followed on the way (the anchor itself may be one).
int openBelowAnchor(const fs::path& anchor, const fs::path& folder) {
    const fs::path relative = folder.lexically_relative(anchor);
    // No anchor, or a folder not below it, means a plain open. Example: anchor /home/u and folder
    // /tmp/x give ../../tmp/x.
    if (anchor.empty() || relative.empty() || relative == "." || *relative.begin() == "..") {
        return ::open(folder.c_str(), kOpenFolder);
    }
    const UniqueFd anchorFd(::open(anchor.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!anchorFd.valid()) {
        return -1;
    }
    open_how how{};
    how.flags = kOpenFolder;
    // RESOLVE_BENEATH keeps the path from leaving the anchor through .. or an absolute link.
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, anchorFd.get(), relative.c_str(), &how, sizeof how);
    // Only a kernel without openat2 (ENOSYS) falls back to openat, where O_NOFOLLOW guards only
    // the last name.
    if (fd >= 0 || errno != ENOSYS) {
        return static_cast<int>(fd);
    }
    return ::openat(anchorFd.get(), relative.c_str(), kOpenFolder);
}

// Why the folder could not be opened; nothing for a root that is absent or a plain file
// (it simply holds no junk).
std::string openFailure(int error, const fs::path& folder) {
    struct stat info {};
    switch (error) {
    case ENOENT:
        return {};
    case ELOOP:
        return "a symbolic link";
    case ENOTDIR:
        // A plain file at the root's path stays silent; only a link there is reported.
        return ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode) ? "a symbolic link"
                                                                            : std::string();
    default:
        return std::strerror(error);
    }
}

std::string ownerFailure(const struct stat& info, Kind kind) {
    const uid_t user = ::geteuid();
    // geteuid, so folders of the identity the scan runs as pass.
    if (info.st_uid == user || (isSystemRoot(kind) && info.st_uid == 0)) {
        return {};
    }
    return "owned by user " + std::to_string(info.st_uid);
}

// The folders a cache folder must never be: emptying them would take the user's files.
std::vector<fs::path> notCaches() {
    std::vector<fs::path> folders = {Domains::system("/tmp")};
    if (const char* temporary = std::getenv("TMPDIR");
        temporary != nullptr && temporary[0] == '/') {
        folders.emplace_back(temporary);
    }
    // Walks from the home up to the root, so /home/u adds /home/u, /home and /. The check on the
    // root path ends the walk, because the parent of / is / again.
    for (fs::path folder = Domains::home(); !folder.empty(); folder = folder.parent_path()) {
        folders.push_back(folder);
        if (folder == folder.root_path()) {
            break;
        }
    }
    return folders;
}

// Why the open folder cannot be a cache folder, or nothing.
std::string notACache(int folderFd) {
    struct stat folder {};
    if (::fstat(folderFd, &folder) != 0) {
        return std::strerror(errno);
    }
    // Comparing by device and inode catches a link or bind mount naming the same folder; paths
    // that fail stat are skipped.
    for (const auto& other : notCaches()) {
        struct stat info {};
        if (::stat(other.c_str(), &info) == 0 && info.st_dev == folder.st_dev &&
            info.st_ino == folder.st_ino) {
            return "not a cache folder: it is " + other.string();
        }
    }
    return {};
}

// A cache must not be the home or a folder like it; an entry of a cache must not lie in one.
std::string cacheRefusal(int fd, Kind kind) {
    if (kind == Kind::UserCache) {
        return notACache(fd);
    }
    if (kind == Kind::AppCache) {
        // '..' is resolved from the open descriptor, not from the path, so the folder checked is
        // the one that really holds the entry.
        const UniqueFd parent(::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return parent.valid() ? notACache(parent.get()) : std::strerror(errno);
    }
    return {};
}

void logRefusal(const JunkCatalogue::Root& root, const std::string& refusal) {
    if (!refusal.empty()) {
        Log::write("Junk folder skipped: %s: %s", root.folder.c_str(), refusal.c_str());
    }
}

} // namespace

bool JunkRootFolder::isMountTop(int folderFd) {
    struct statx folder {};
    struct statx parent {};
    if (::statx(folderFd, "", AT_EMPTY_PATH, STATX_INO | STATX_MNT_ID, &folder) != 0 ||
        ::statx(folderFd, "..", AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_MNT_ID, &parent) != 0) {
        // When either statx fails, the folder counts as a mount top and the root is refused.
        return true;
    }
    // 0 is passed when the kernel returned no mount ID for the parent.
    const std::uint64_t parentMount = (parent.stx_mask & STATX_MNT_ID) != 0 ? parent.stx_mnt_id : 0;
    return SafeTreeRemover::isMountPoint(folder, parentMount,
                                         makedev(parent.stx_dev_major, parent.stx_dev_minor));
}

UniqueFd JunkRootFolder::open(const JunkCatalogue::Root& root) {
    UniqueFd fd(openBelowAnchor(root.anchor, root.folder));
    std::string refusal;
    if (!fd.valid()) {
        refusal = openFailure(errno, root.folder);
        logRefusal(root, refusal);
        return fd;
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        refusal = std::strerror(errno);
    } else {
        refusal = ownerFailure(info, root.kind);
    }
    // Each check runs only while no refusal has been found, so the first reason found is the one
    // logged.
    if (refusal.empty() && !isSystemRoot(root.kind) && isMountTop(fd.get())) {
        refusal = "the top of another mount";
    }
    if (refusal.empty()) {
        refusal = cacheRefusal(fd.get(), root.kind);
    }
    if (!refusal.empty()) {
        // Closing the descriptor is how a refusal reaches callers: an invalid UniqueFd.
        fd.reset();
        logRefusal(root, refusal);
    }
    return fd;
}
