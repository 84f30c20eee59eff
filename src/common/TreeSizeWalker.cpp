#include "common/TreeSizeWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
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

} // namespace

std::uint64_t TreeSizeWalker::totalSize(const std::filesystem::path& root) {
    struct stat info {};
    if (::lstat(root.c_str(), &info) != 0) {
        return 0;
    }
    if (!S_ISDIR(info.st_mode)) {
        return static_cast<std::uint64_t>(info.st_size);
    }
    const int fd = ::open(root.c_str(), kOpenFolder);
    if (fd < 0) {
        return 0;
    }
    TreeSizeWalker walker(std::thread::hardware_concurrency() > 1);
    {
        FdCloser closer{fd};
        walker.walkFolder(fd, root.string());
    }
    walker.finishWalking();
    return walker.m_total.load();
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
        const std::string path = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_busy;
        lock.unlock();
        if (const int fd = ::open(path.c_str(), kOpenFolder); fd >= 0) {
            FdCloser closer{fd};
            walkFolder(fd, path);
        }
        lock.lock();
        if (--m_busy == 0) {
            m_changed.notify_all();
        }
    }
}

void TreeSizeWalker::walkFolder(int fd, const std::string& path) {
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
            } else {
                sum += static_cast<std::uint64_t>(info.st_size);
            }
        }
    }
    m_total.fetch_add(sum, std::memory_order_relaxed);
    for (const auto& name : folders) {
        walkChild(fd, path, name.c_str());
    }
}

void TreeSizeWalker::walkChild(int parentFd, const std::string& parentPath, const char* name) {
    if (offerToHelper(parentPath, name)) {
        return;
    }
    const int fd = ::openat(parentFd, name, kOpenFolder);
    if (fd < 0) {
        return;
    }
    FdCloser closer{fd};
    walkFolder(fd, parentPath + '/' + name);
}

bool TreeSizeWalker::offerToHelper(const std::string& parentPath, const char* name) {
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
    m_queue.push_back(parentPath + '/' + name);
    m_changed.notify_one();
    return true;
}
