#include "common/TreeSizeWalker.h"

#include "common/ParallelFor.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/FileIdentity.h"
#include "platform/base/KernelFileSystem.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// A tree with fewer folders than this is done before another thread would pay off.
constexpr std::uint64_t kFoldersBeforeSharing = 64;
// Work is handed to other threads only while few folders wait, so most folders are still
// opened relative to their parent.
constexpr std::size_t kQueueLimit = 16;
constexpr std::size_t kLongestQueuedPath = 2048;

// Whether the open folder lies on the same mount as the top of the walk; only needed where
// the kernel cannot refuse the crossing itself (openat2 arrived in Linux 5.6).
bool sameMount(int fd, int topFd) {
    const auto folder = FileIdentity::ofFd(fd);
    const auto top = FileIdentity::ofFd(topFd);
    return folder && top && folder->device == top->device && folder->mountId == top->mountId;
}

} // namespace

std::uint64_t TreeSizeWalker::totalSize(const std::filesystem::path& root) {
    return measure(root).bytes;
}

TreeSizeWalker::Measure TreeSizeWalker::measure(const std::filesystem::path& root) {
    return walkTree(AT_FDCWD, root.c_str(), false, {});
}

TreeSizeWalker::Measure TreeSizeWalker::measureAt(int folderFd, const char* name,
                                                  const Veto& veto) {
    return walkTree(folderFd, name, true, veto);
}

TreeSizeWalker::Measure TreeSizeWalker::walkTree(int parentFd, const char* name, bool oneMount,
                                                 const Veto& veto) {
    struct stat info {};
    if (::fstatat(parentFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return {};
    }
    TreeSizeWalker walker(oneMount, veto);
    if (!S_ISDIR(info.st_mode)) {
        return {static_cast<std::uint64_t>(info.st_size), walker.vetoes(info)};
    }
    // The top may be given as a whole path (its folders followed), but is itself no link.
    const UniqueFd fd = oneMount ? walker.openFolder(parentFd, name)
                                 : UniqueFd(::openat(parentFd, name, kOpenFolder));
    if (!fd.valid()) {
        return {.unread = 1};
    }
    walker.m_topFd = fd.get();
    const unsigned threads = ParallelFor::threadCount({});
    ParallelFor sharing({.maxThreads = threads});
    if (threads > 1) {
        walker.m_sharing = &sharing;
    }
    sharing.run([&] { walker.walkFolder(fd.get(), "."); });
    return {walker.m_total.load(), walker.m_vetoed.load(), walker.m_unread.load()};
}

UniqueFd TreeSizeWalker::openFolder(int parentFd, const char* relative) const {
    open_how how{};
    how.flags = kOpenFolder;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH |
                  (m_oneMount ? RESOLVE_NO_XDEV : 0);
    const long fd = ::syscall(SYS_openat2, parentFd, relative, &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) {
        return UniqueFd(static_cast<int>(fd));
    }
    UniqueFd folder(::openat(parentFd, relative, kOpenFolder));
    if (folder.valid() && m_oneMount && m_topFd >= 0 && !sameMount(folder.get(), m_topFd)) {
        folder.reset();
        errno = EXDEV;
    }
    return folder;
}

void TreeSizeWalker::walkQueued(const std::string& relative) {
    if (const UniqueFd fd = openFolder(m_topFd, relative.c_str()); entered(fd)) {
        walkFolder(fd.get(), relative);
    }
}

bool TreeSizeWalker::entered(const UniqueFd& folder) {
    if (!folder.valid()) {
        if (errno != ENOENT && errno != EXDEV) {
            m_unread.fetch_add(1, std::memory_order_relaxed);
        }
        return false;
    }
    return !KernelFileSystem::holds(folder.get());
}

bool TreeSizeWalker::vetoes(const struct stat& file) {
    if (m_veto && m_veto(file)) {
        m_vetoed.store(true, std::memory_order_relaxed);
        return true;
    }
    return false;
}

void TreeSizeWalker::walkFolder(int fd, const std::string& relative) {
    if (m_vetoed.load(std::memory_order_relaxed)) {
        return;
    }
    // One batch buffer per thread: a folder is read to its end before its subfolders.
    thread_local const auto batch =
        std::make_unique_for_overwrite<char[]>(DirectoryReader::kBatchBytes);
    DirectoryReader reader(fd, {batch.get(), DirectoryReader::kBatchBytes});
    std::vector<std::string> folders;
    std::uint64_t sum = 0;
    while (const DirectoryReader::Entry* entry = reader.next()) {
        if (entry->type == DT_DIR) {
            folders.emplace_back(entry->name);
            continue;
        }
        struct stat info {};
        if (::fstatat(fd, entry->name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            continue;
        }
        if (S_ISDIR(info.st_mode)) {
            folders.emplace_back(entry->name);
        } else if (vetoes(info)) {
            return;
        } else {
            sum += static_cast<std::uint64_t>(info.st_size);
        }
    }
    m_total.fetch_add(sum, std::memory_order_relaxed);
    if (reader.failed()) {
        m_unread.fetch_add(1, std::memory_order_relaxed);
    }
    for (const auto& name : folders) {
        walkChild(fd, relative, name.c_str());
    }
}

void TreeSizeWalker::walkChild(int parentFd, const std::string& parentRelative, const char* name) {
    const std::string relative = parentRelative == "." ? name : parentRelative + '/' + name;
    if (offerToHelper(relative)) {
        return;
    }
    if (const UniqueFd fd = openFolder(parentFd, name); entered(fd)) {
        walkFolder(fd.get(), relative);
    }
}

bool TreeSizeWalker::offerToHelper(const std::string& relative) {
    // A helper opens the folder by its path from the top, which the kernel refuses past
    // PATH_MAX: a folder that deep stays with the walk that holds its parent.
    if (m_sharing == nullptr || relative.size() >= kLongestQueuedPath) {
        return false;
    }
    if (m_foldersSeen.load(std::memory_order_relaxed) < kFoldersBeforeSharing) {
        m_foldersSeen.fetch_add(1, std::memory_order_relaxed);
        return false;
    }
    // Building the task costs allocations: not while the queue is full anyway.
    return m_sharing->waiting() < kQueueLimit &&
           m_sharing->offer([this, relative] { walkQueued(relative); }, kQueueLimit);
}
