/*
 * Implements the unprivileged remover with descriptor-relative calls. remove opens the item's
 * parent folder, looks at the item without following a link, and hands it to a TreeRemover. The
 * TreeRemover unlinks a file or link outright and recurses into folders. Each folder is opened
 * with O_NOFOLLOW and its device is compared with the top item's, so the walk stays on one file
 * system. A TreeRemover keeps the text of only its first failure, which remove copies to the
 * caller. An entry that vanishes during the walk (ENOENT) counts as removed.
 */
#include "platform/LinuxFileRemover.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// O_DIRECTORY refuses anything but a folder, O_NOFOLLOW refuses a symbolic link in a folder's
// place, and O_CLOEXEC keeps the descriptor out of child processes.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Closes its descriptor when it leaves scope and cannot be copied, so each descriptor has one
// owner. A negative value is held without being closed, so a failed open can be wrapped too.
class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// A bare name has an empty parent_path, so "." is used: "x" gives ".", which is the working
// directory.
fs::path parentOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    return parent.empty() ? fs::path(".") : parent;
}

// Adds the owner's rights to a folder we own so its entries can be listed and removed.
bool openUp(int folderFd) {
    struct stat info {};
    return ::fstat(folderFd, &info) == 0 && info.st_uid == ::geteuid() &&
           ::fchmod(folderFd, info.st_mode | S_IRWXU) == 0;
}

class TreeRemover {
public:
    // Removes name inside parentFd; errno of the first failure in m_error.
    bool removeEntry(int parentFd, const char* name, dev_t device) {
        // Without AT_REMOVEDIR, unlinkat removes files and symbolic links. On Linux a folder makes
        // it fail with EISDIR, which selects the recursive route.
        if (::unlinkat(parentFd, name, 0) == 0 || errno == ENOENT) {
            return true;
        }
        if (errno != EISDIR) {
            return fail(name);
        }
        return removeFolder(parentFd, name, device);
    }

    std::string m_error;

private:
    // Records only the first failure, so later errors in the same walk cannot replace the one the
    // user sees. It always answers false, so callers can return its result directly.
    bool fail(std::string_view what) {
        if (m_error.empty()) {
            m_error = std::string(what) + ": " + std::strerror(errno);
        }
        return false;
    }

    // Answers a descriptor, or a negative value when the folder cannot be opened. Only EACCES
    // triggers the mode change and retry, and only for a folder the effective user owns.
    int openFolder(int parentFd, const char* name) {
        int fd = ::openat(parentFd, name, kOpenFolder);
        if (fd < 0 && errno == EACCES) {
            // An unreadable folder of ours: open it for its mode alone, open it up, retry.
            const Fd pathOnly(::openat(parentFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW));
            struct stat info {};
            if (pathOnly.get() >= 0 && ::fstat(pathOnly.get(), &info) == 0 &&
                info.st_uid == ::geteuid() &&
                ::fchmodat(parentFd, name, info.st_mode | S_IRWXU, 0) == 0) {
                fd = ::openat(parentFd, name, kOpenFolder);
            }
        }
        return fd;
    }

    bool removeFolder(int parentFd, const char* name, dev_t device) {
        const Fd folder(openFolder(parentFd, name));
        struct stat info {};
        if (folder.get() < 0 || ::fstat(folder.get(), &info) != 0) {
            return fail(name);
        }
        // A file system mounted inside the item has another st_dev. EXDEV is set so that fail
        // records a cross-device reason, and nothing on that mount is touched.
        if (info.st_dev != device) {
            errno = EXDEV;
            return fail(name);
        }
        // The rmdir is tried even when some entries remained. If it then fails, nothing new is
        // recorded, because the entry failure is already stored in m_error.
        const bool emptied = removeEntries(folder.get(), device);
        if (::unlinkat(parentFd, name, AT_REMOVEDIR) == 0 || errno == ENOENT) {
            return true;
        }
        return emptied ? fail(name) : false;
    }

    bool removeEntries(int folderFd, dev_t device) {
        std::vector<std::string> names = listEntries(folderFd);
        bool ok = true;
        bool openedUp = false;
        for (const auto& entry : names) {
            if (removeEntry(folderFd, entry.c_str(), device)) {
                continue;
            }
            // When an entry fails with EACCES, this folder is opened up at most once and that
            // entry is tried again. Later entries benefit from the new mode.
            if (errno == EACCES && !openedUp && openUp(folderFd)) {
                openedUp = true;
                if (removeEntry(folderFd, entry.c_str(), device)) {
                    continue;
                }
            }
            ok = false;
        }
        return ok;
    }

    std::vector<std::string> listEntries(int folderFd) {
        std::vector<std::string> names;
        // fdopendir takes over its descriptor and closedir closes it, so a duplicate is handed
        // over and folderFd stays open for the unlinkat calls. All names are gathered before any
        // is removed, so readdir never runs over a folder that is changing.
        const int listFd = ::dup(folderFd);
        DIR* dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
        if (dir == nullptr) {
            if (listFd >= 0) {
                ::close(listFd);
            }
            return names;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (!isDotOrDotDot(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        ::closedir(dir);
        return names;
    }
};

} // namespace

// One process-wide instance, created on first use; the class has no fields.
LinuxFileRemover& LinuxFileRemover::shared() {
    static LinuxFileRemover remover;
    return remover;
}

bool LinuxFileRemover::isDeletable(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        return false;
    }
    // Deleting an entry needs write and search rights on its parent. access checks these for the
    // real user ID.
    if (::access(parentOf(path).c_str(), W_OK | X_OK) != 0) {
        return false;
    }
    // A folder must also be readable, writable and searchable so that its contents can be listed
    // and removed; a file or link needs nothing of its own.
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

bool LinuxFileRemover::remove(const fs::path& item, std::string& error) {
    // "/tmp/x/" normalises to a path with an empty filename, so its parent_path "/tmp/x" is used
    // instead. "/" has no filename either way and is refused.
    fs::path path = item.lexically_normal();
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    if (!path.has_filename()) {
        error = "no item to remove";
        return false;
    }
    // The folders above the item may be links (a cache folder moved to another disk, say);
    // only the item and what lies below it are never followed.
    const Fd parent(::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat parentInfo {};
    if (parent.get() < 0 || ::fstat(parent.get(), &parentInfo) != 0) {
        // A missing parent means the item is gone too, which counts as removed.
        if (errno == ENOENT) {
            return true;
        }
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW reports a link at the item's name as the link itself. Its st_dev becomes
    // the device that every folder below must match.
    if (::fstatat(parent.get(), path.filename().c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            return true;
        }
        error = std::strerror(errno);
        return false;
    }
    TreeRemover remover;
    const bool removed = remover.removeEntry(parent.get(), path.filename().c_str(), info.st_dev);
    error = remover.m_error;
    return removed;
}
