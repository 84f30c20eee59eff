#include "common/TreeSizeWalker.h"

#include "platform/FileIdentity.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <memory>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr size_t kBatchBytes = 64 * 1024;
// A tree with fewer folders than this is done before a second thread would pay off.
constexpr std::uint64_t kFoldersBeforeSharing = 64;
// Work is handed to the helper only while its queue is short, so most folders are still
// opened relative to their parent.
constexpr size_t kQueueLimit = 16;

bool isDotOrDotDot(const char* name) {
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
};

// Whether the open folder lies on the same mount as the top of the walk; only needed where
// the kernel cannot refuse the crossing itself (openat2 arrived in Linux 5.6).
bool sameMount(int fd, int topFd) {
    const auto folder = FileIdentity::ofFd(fd);
    const auto top = FileIdentity::ofFd(topFd);
    return folder && top && folder->device == top->device && folder->mountId == top->mountId;
}

} // namespace

std::uint64_t TreeSizeWalker::totalSize(const std::filesystem::path& root) {
    return walkTree(AT_FDCWD, root.c_str(), false, {}).bytes;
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
    TreeSizeWalker walker(std::thread::hardware_concurrency() > 1, oneMount, veto);
    if (!S_ISDIR(info.st_mode)) {
        return {static_cast<std::uint64_t>(info.st_size), walker.vetoes(info)};
    }
    // The top may be given as a whole path (its folders followed), but is itself no link.
    const int fd =
        oneMount ? walker.openFolder(parentFd, name) : ::openat(parentFd, name, kOpenFolder);
    if (fd < 0) {
        return {};
    }
    walker.m_topFd = fd;
    {
        FdCloser closer{fd};
        walker.walkFolder(fd, ".");
        walker.finishWalking();
    }
    return {walker.m_total.load(), walker.m_vetoed.load()};
}

int TreeSizeWalker::openFolder(int parentFd, const char* relative) const {
    open_how how{};
    how.flags = kOpenFolder;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH |
                  (m_oneMount ? RESOLVE_NO_XDEV : 0);
    const long fd = ::syscall(SYS_openat2, parentFd, relative, &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) {
        return static_cast<int>(fd);
    }
    const int folder = ::openat(parentFd, relative, kOpenFolder);
    if (folder >= 0 && m_oneMount && m_topFd >= 0 && !sameMount(folder, m_topFd)) {
        ::close(folder);
        errno = EXDEV;
        return -1;
    }
    return folder;
}

void TreeSizeWalker::finishWalking() {
    {
        std::lock_guard lock(m_mutex);
        --m_busy;
        m_changed.notify_all();
    }
    if (m_helper.joinable()) {
        // The starting thread helps with what is still queued.
        drainQueue();
        m_helper.join();
    }
}

void TreeSizeWalker::drainQueue() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_busy == 0; });
        if (m_queue.empty()) {
            return; // nobody is walking, so nothing more can be queued
        }
        const std::string relative = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_busy;
        lock.unlock();
        if (const int fd = openFolder(m_topFd, relative.c_str()); fd >= 0) {
            FdCloser closer{fd};
            walkFolder(fd, relative);
        }
        lock.lock();
        if (--m_busy == 0) {
            m_changed.notify_all();
        }
    }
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
    thread_local const std::unique_ptr<char[]> buffer(new char[kBatchBytes]);
    std::vector<std::string> folders;
    std::uint64_t sum = 0;
    for (;;) {
        const ssize_t read = ::getdents64(fd, buffer.get(), kBatchBytes);
        if (read <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < read;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer.get() + offset);
            offset += entry->d_reclen;
            if (isDotOrDotDot(entry->d_name)) {
                continue;
            }
            if (entry->d_type == DT_DIR) {
                folders.emplace_back(entry->d_name);
                continue;
            }
            struct stat info {};
            if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
                continue;
            }
            if (S_ISDIR(info.st_mode)) {
                folders.emplace_back(entry->d_name);
            } else if (vetoes(info)) {
                return;
            } else {
                sum += static_cast<std::uint64_t>(info.st_size);
            }
        }
    }
    m_total.fetch_add(sum, std::memory_order_relaxed);
    for (const auto& name : folders) {
        walkChild(fd, relative, name.c_str());
    }
}

void TreeSizeWalker::walkChild(int parentFd, const std::string& parentRelative, const char* name) {
    const std::string relative = parentRelative == "." ? name : parentRelative + '/' + name;
    if (offerToHelper(relative)) {
        return;
    }
    const int fd = openFolder(parentFd, name);
    if (fd < 0) {
        return;
    }
    FdCloser closer{fd};
    walkFolder(fd, relative);
}

bool TreeSizeWalker::offerToHelper(const std::string& relative) {
    if (!m_mayShare) {
        return false;
    }
    std::lock_guard lock(m_mutex);
    if (!m_helper.joinable()) {
        if (++m_foldersSeen < kFoldersBeforeSharing) {
            return false;
        }
        m_helper = std::thread([this] { drainQueue(); });
    }
    if (m_queue.size() >= kQueueLimit) {
        return false;
    }
    m_queue.push_back(relative);
    m_changed.notify_one();
    return true;
}
