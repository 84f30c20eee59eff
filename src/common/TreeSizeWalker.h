#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

// Sums the logical sizes of a file tree quickly: folders are read in large batches with
// getdents64 and entries examined with fstatat relative to their folder's descriptor, never
// following symbolic links (a link counts its own length, folders count nothing). Large
// trees are shared with a second thread. Unreadable folders count 0; a folder whose reading
// fails midway keeps what was summed so far.
class TreeSizeWalker {
public:
    static std::uint64_t totalSize(const std::filesystem::path& root);

private:
    explicit TreeSizeWalker(bool mayShare) : m_mayShare(mayShare) {}

    void walkFolder(int fd, const std::string& path);
    void walkChild(int parentFd, const std::string& parentPath, const char* name);
    bool offerToHelper(const std::string& parentPath, const char* name);
    void drainQueue();
    void finishWalking();

    const bool m_mayShare;
    std::atomic<std::uint64_t> m_total{0};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::string> m_queue;
    std::uint64_t m_foldersSeen = 0;
    unsigned m_busy = 1; // the thread that starts the walk
    std::thread m_helper;
};
