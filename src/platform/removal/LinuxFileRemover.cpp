#include "platform/removal/LinuxFileRemover.h"

#include "platform/base/Domains.h"
#include "platform/base/FolderPathOpener.h"
#include "platform/base/UniqueFd.h"
#include "platform/removal/SafeTreeRemover.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

fs::path parentOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// The user's home and every folder holding it: never removed, whatever a scan offers,
// since the home's own content would go with them before the delete failed.
bool holdsHome(const FileIdentity& item) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/') {
        return false;
    }
    UniqueFd folder(::open(home, O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::optional<FileIdentity> previous;
    while (folder.valid()) {
        const auto identity = FileIdentity::ofFd(folder.get());
        if (!identity || (previous && identity->device == previous->device &&
                          identity->inode == previous->inode)) {
            return false;
        }
        if (identity->device == item.device && identity->inode == item.inode) {
            return true;
        }
        previous = identity;
        folder.reset(::openat(folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    return false;
}

// Desktop, Documents, Downloads and the other folders of the user's own: emptied item by
// item where the user chose their contents, never removed themselves.
bool isUserFolder(const FileIdentity& item) {
    const auto folders = Domains::userFolders();
    return std::any_of(folders.begin(), folders.end(), [&](const fs::path& folder) {
        // The mount too: a bind mount of the folder elsewhere is refused as a mount point.
        return FileIdentity::ofPath(folder) == item;
    });
}

} // namespace

LinuxFileRemover& LinuxFileRemover::shared() {
    static LinuxFileRemover remover;
    return remover;
}

bool LinuxFileRemover::isDeletable(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    if (::access(parentOf(path).c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    return !S_ISDIR(info.st_mode) || ::access(path.c_str(), R_OK | W_OK | X_OK) == 0;
}

bool LinuxFileRemover::makeDeletable(const fs::path& path, std::string& error) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // A file's own mode does not decide whether it can be deleted; a folder's does, for
    // what it holds.
    if (S_ISDIR(info.st_mode) && ::chmod(path.c_str(), info.st_mode | S_IRWXU) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

RemovalResult LinuxFileRemover::remove(const fs::path& item, const RemovalExpectation& expect) {
    fs::path path = item.lexically_normal();
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    if (!path.has_filename() || path.filename() == "..") {
        return RemovalResult::failure(EINVAL, item.string() + ": no item to remove");
    }
    const UniqueFd parent(FolderPathOpener::open(parentOf(path)));
    if (!parent.valid()) {
        if (errno == ENOENT) {
            RemovalResult gone;
            gone.removed = true;
            return gone;
        }
        return RemovalResult::failure(errno, parentOf(path).string() + ": " + std::strerror(errno));
    }
    if (expect.parent && FileIdentity::ofFd(parent.get()) != *expect.parent) {
        return RemovalResult::failure(ESTALE,
                                      parentOf(path).string() + ": changed since it was found");
    }
    const auto found = FileIdentity::at(parent.get(), path.filename().c_str());
    if (found && holdsHome(*found)) {
        return RemovalResult::failure(EINVAL,
                                      path.string() + ": the home folder, or a folder holding it");
    }
    if (found && isUserFolder(*found)) {
        return RemovalResult::failure(
            EINVAL, path.string() + ": one of your own folders; only what it holds can be removed");
    }
    // What was checked is what goes.
    RemovalExpectation checked = expect;
    if (!checked.item && found) {
        checked.item = found;
    }
    SafeTreeRemover remover({.openUpOwnFolders = true});
    return remover.removeAt(parent.get(), path.filename().c_str(), checked);
}
