#pragma once

#include "platform/base/UniqueFd.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>

class ParallelFor;

// Sums the logical sizes of a file tree quickly: folders are read in large batches with
// getdents64 and entries examined with fstatat relative to their folder's descriptor, never
// following symbolic links (a link counts its own length, folders count nothing). Large
// trees are shared with the other cores. A folder that cannot be opened or read to its end
// (no right to, no descriptor left) counts what was summed so far, and is counted as unread,
// so that a partial total is never taken for the whole.
class TreeSizeWalker {
public:
    // Answers true for a file that spoils the whole tree (a socket, a file in use); called
    // from any walking thread.
    using Veto = std::function<bool(const struct stat& file)>;

    struct Measure {
        std::uint64_t bytes = 0;
        bool vetoed = false;      // the veto answered true; bytes is then incomplete
        std::uint64_t unread = 0; // folders that could not be read; bytes leaves them out
    };

    static std::uint64_t totalSize(const std::filesystem::path& root);
    // The size of root with the folders it could not read.
    static Measure measure(const std::filesystem::path& root);

    // The size of the entry name of the open folder folderFd, counting nothing below another
    // mount (same-device bind mounts included). Every file below is shown to veto, when given;
    // the first one it refuses stops the walk.
    static Measure measureAt(int folderFd, const char* name, const Veto& veto = {});

private:
    TreeSizeWalker(bool oneMount, const Veto& veto) : m_oneMount(oneMount), m_veto(veto) {}

    static Measure walkTree(int parentFd, const char* name, bool oneMount, const Veto& veto);
    UniqueFd openFolder(int parentFd, const char* relative) const;
    void walkFolder(int fd, const std::string& relative);
    bool vetoes(const struct stat& file);
    void walkChild(int parentFd, const std::string& parentRelative, const char* name);
    bool offerToHelper(const std::string& relative);
    void walkQueued(const std::string& relative);
    // Whether a folder below the top is walked: opened, and no view of the kernel's. A
    // folder that failed to open for another reason than being gone or on another mount
    // counts as unread.
    bool entered(const UniqueFd& folder);

    const bool m_oneMount;
    const Veto& m_veto;
    int m_topFd = -1;                 // the walked folder; queued folders are relative to it
    ParallelFor* m_sharing = nullptr; // while a large tree may be shared
    std::atomic<std::uint64_t> m_total{0};
    std::atomic<bool> m_vetoed{false};
    std::atomic<std::uint64_t> m_foldersSeen{0};
    std::atomic<std::uint64_t> m_unread{0};
};
