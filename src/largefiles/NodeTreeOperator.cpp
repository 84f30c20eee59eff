/*
 * Builds a folder's tree in three steps. getFileSizeWithPat opens the named folder relative to its
 * parent's descriptor and starts walkFolder under a ParallelFor. walkFolder lists one folder,
 * makes a node for each entry, and hands batches of nodes to flush. flush inserts each batch and
 * adds its bytes to the folder and every folder above it, always through dispatch. After its
 * listing ends, walkFolder enters each subfolder through walkChild, which may offer the subfolder
 * to another thread. A Walk carries the running total that all threads share. Every list is kept
 * largest first, and locate, resize, insertBatch and takeOut depend on that order.
 */
#include "largefiles/NodeTreeOperator.h"

#include "common/ParallelFor.h"
#include "largefiles/ScanPause.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/KernelFileSystem.h"
#include "platform/base/UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// With O_NOFOLLOW, opening a link fails instead of following it. getFileSizeWithPat reads a
// failure with ELOOP or ENOTDIR as "not a folder" and counts the entry's own size.
constexpr int kOpenFolder = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Entries added to the tree per change: enough to keep the dispatcher quiet, few enough for
// a large folder to show up while it is read.
constexpr std::size_t kBatchNodes = 2048;
// A tree with fewer folders than this is done before another thread would pay off.
constexpr std::uint64_t kFoldersBeforeSharing = 64;
// Folders handed to other threads wait with their descriptor open: keep few waiting.
constexpr std::size_t kQueueLimit = 16;

// A top-level node has no father, so the list that holds it is rootArr.
FileNode::List& holderOf(FileNode::List& rootArr, const FileNode& node) {
    return node.father() != nullptr ? node.father()->children() : rootArr;
}

// Where node stands in its holder, which is in order of size (node's included).
FileNode::List::iterator locate(FileNode::List& list, const FileNode& node) {
    // Finds the first entry that is not larger than node. Entries of equal size can stand before
    // node, so the loop steps forward and compares addresses. The result is end when node is not
    // in the list.
    auto at = std::partition_point(list.begin(), list.end(), [&](const FileNode::Ptr& other) {
        return other->size > node.size;
    });
    while (at != list.end() && at->get() != &node) {
        ++at;
    }
    return at;
}

// Sets the size of a node and moves it to its place by the insertion rule.
void resize(FileNode::List& list, FileNode& node, std::uint64_t size) {
    // The node is found before its size changes, because the search uses the old size.
    const auto at = locate(list, node);
    node.size = size;
    if (at == list.end()) {
        return;
    }
    // The node grew, so it moves in front of the first entry that is smaller or equal. For
    // example, [9,7,5,x=3] with x becoming 8 gives first pointing at the 7, and the rotate yields
    // [9,8,7,5].
    const auto first = std::partition_point(
        list.begin(), at, [&](const FileNode::Ptr& other) { return other->size > size; });
    if (first != at) {
        std::rotate(first, at, std::next(at));
        return;
    }
    // The node shrank or kept its size, so it moves past the entries still larger than it and
    // lands in front of the equal ones. For example, [9,x=7,5,3] with x becoming 4 yields
    // [9,5,4,3].
    const auto last = std::partition_point(
        std::next(at), list.end(), [&](const FileNode::Ptr& other) { return other->size > size; });
    std::rotate(at, std::next(at), last);
}

} // namespace

// One Walk is shared by all threads of a single getFileSizeWithPat call. When sharing is null,
// walkChild never offers work and the whole walk stays on one thread.
struct NodeTreeOperator::Walk {
    ParallelFor* sharing = nullptr;
    std::atomic<std::uint64_t> total{0};
    std::atomic<std::uint64_t> foldersSeen{0};
};

NodeTreeOperator::NodeTreeOperator(FileNode::List& rootArr, Dispatcher dispatch,
                                   std::stop_token stop)
    : m_rootArr(rootArr), m_dispatch(std::move(dispatch)), m_stop(std::move(stop)) {}

// lstat reports a link's own length rather than its target's size.
std::uint64_t NodeTreeOperator::getOneFileSizeWithPath(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

void NodeTreeOperator::dispatch(const std::function<void()>& change) {
    // Walker threads call this at the same time. The mutex passes their changes to the dispatcher
    // one at a time.
    const std::lock_guard lock(m_dispatchMutex);
    m_dispatch(change);
}

std::uint64_t NodeTreeOperator::getFileSizeWithPat(int parentFd, const std::string& name,
                                                   FileNode& root, std::uint64_t total) {
    const UniqueFd fd(::openat(parentFd, name.c_str(), kOpenFolder));
    // The open failed. The entry still counts as a file when the error says it is a link or not a
    // folder and fstatat can read it. For example, a 40-byte link adds 40 to total. Any other
    // failure counts the folder as unread and adds 0.
    if (!fd.valid()) {
        struct stat info {};
        const bool notFolder = (errno == ENOTDIR || errno == ELOOP) &&
                               ::fstatat(parentFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
        if (!notFolder) {
            noteUnread();
        }
        return total + (notFolder ? static_cast<std::uint64_t>(info.st_size) : 0);
    }
    // A folder for which KernelFileSystem::holds answers true adds nothing and is not walked.
    if (KernelFileSystem::holds(fd.get())) {
        return total;
    }
    Walk walk;
    // With one thread, walk.sharing stays null and the walk never offers folders. walk.total is
    // read after run returns.
    const unsigned threads = ParallelFor::threadCount({});
    ParallelFor sharing({.maxThreads = threads, .stop = m_stop});
    if (threads > 1) {
        walk.sharing = &sharing;
    }
    sharing.run([&] { walkFolder(walk, fd.get(), root); });
    return total + walk.total.load();
}

void NodeTreeOperator::walkFolder(Walk& walk, int fd, FileNode& folder) {
    // One batch buffer per thread: a folder is read to its end before its subfolders.
    thread_local const auto buffer =
        std::make_unique_for_overwrite<char[]>(DirectoryReader::kBatchBytes);
    DirectoryReader reader(fd, {buffer.get(), DirectoryReader::kBatchBytes});
    ScanPause& pause = ScanPause::shareInit();
    std::vector<FileNode*> folders;
    FileNode::List batch;
    std::uint64_t bytes = 0;
    // The stop request is checked before each entry, and a pause waits at the same point.
    while (!stopped()) {
        pause.isPause(m_stop);
        const DirectoryReader::Entry* entry = reader.next();
        if (entry == nullptr) {
            break;
        }
        struct stat info {};
        const bool known = ::fstatat(fd, entry->name, &info, AT_SYMLINK_NOFOLLOW) == 0;
        // An entry that cannot be examined still shows, with size 0.
        const bool isFolder = known ? S_ISDIR(info.st_mode) : entry->type == DT_DIR;
        // The modification time is 0 when fstatat failed. A folder starts at size 0 and grows only
        // when its own walk flushes through addToChain.
        auto node = std::make_unique<FileNode>(entry->name, known ? info.st_mtim.tv_sec : 0,
                                               isFolder, &folder, entry->inode);
        if (isFolder) {
            folders.push_back(node.get());
        } else if (known) {
            node->size = static_cast<std::uint64_t>(info.st_size);
            bytes += node->size;
        }
        batch.push_back(std::move(node));
        // A full batch is handed over while the folder is still being read, so a very large folder
        // appears in parts.
        if (batch.size() >= kBatchNodes) {
            flush(walk, folder, batch, bytes);
        }
    }
    // Hands over the rest of the batch, even after a stop.
    flush(walk, folder, batch, bytes);
    // When a read fails partway, the entries read so far stay in the tree and the folder counts as
    // unread.
    if (reader.failed()) {
        noteUnread();
    }
    // Subfolders are entered only after the listing ends, so this thread's reader buffer is free
    // to reuse.
    for (FileNode* child : folders) {
        if (stopped()) {
            break;
        }
        walkChild(walk, fd, *child);
    }
}

void NodeTreeOperator::noteUnread() {
    // ENOENT means the entry disappeared between being listed and being opened, so it is not
    // counted as unread.
    if (errno != ENOENT) {
        m_unread.fetch_add(1, std::memory_order_relaxed);
    }
}

void NodeTreeOperator::flush(Walk& walk, FileNode& folder, FileNode::List& batch,
                             std::uint64_t& bytes) {
    if (batch.empty()) {
        return;
    }
    // The change captures batch and bytes by reference. This holds only because dispatch returns
    // after the change has run. The batch is moved out inside the change and cleared afterwards so
    // it can be reused.
    dispatch([&] {
        insertBatch(folder.children(), std::move(batch));
        addToChain(m_rootArr, folder, static_cast<std::int64_t>(bytes));
    });
    // Adds to the call's shared total, which getFileSizeWithPat returns.
    walk.total.fetch_add(bytes, std::memory_order_relaxed);
    batch.clear();
    bytes = 0;
}

void NodeTreeOperator::walkChild(Walk& walk, int parentFd, FileNode& child) {
    // Opened where it was read and never through a link: a folder swapped for a link since
    // it was listed is not entered.
    auto fd = std::make_shared<UniqueFd>(
        ::openat(parentFd, std::string(child.displayName()).c_str(), kOpenFolder));
    if (!fd->valid()) {
        noteUnread();
        return;
    }
    if (KernelFileSystem::holds(fd->get())) {
        return;
    }
    if (walk.sharing != nullptr) {
        // The first 64 folders are walked on this thread. After that, a folder is offered while
        // fewer than 16 wait. When the offer is declined, the folder is walked here.
        if (walk.foldersSeen.load(std::memory_order_relaxed) < kFoldersBeforeSharing) {
            walk.foldersSeen.fetch_add(1, std::memory_order_relaxed);
        } else if (walk.sharing->waiting() < kQueueLimit &&
                   walk.sharing->offer(
                       [this, &walk, fd, &child] { walkFolder(walk, fd->get(), child); },
                       kQueueLimit)) {
            return;
        }
    }
    walkFolder(walk, fd->get(), child);
}

void NodeTreeOperator::fileInsertFatherWithRootArr(FileNode::List& list, FileNode::Ptr node) {
    // Finds the first entry that is smaller or equal, so the new node goes in front of entries of
    // equal size.
    const auto at = std::partition_point(list.begin(), list.end(), [&](const FileNode::Ptr& other) {
        return other->size > node->size;
    });
    list.insert(at, std::move(node));
}

void NodeTreeOperator::insertBatch(FileNode::List& list, FileNode::List batch) {
    // Read later comes first among equal sizes, in the batch and against the list alike.
    std::reverse(batch.begin(), batch.end());
    const auto larger = [](const FileNode::Ptr& a, const FileNode::Ptr& b) {
        return a->size > b->size;
    };
    std::stable_sort(batch.begin(), batch.end(), larger);
    FileNode::List merged;
    merged.reserve(list.size() + batch.size());
    // std::merge puts entries from the first range first when sizes are equal, so new nodes
    // precede old ones of the same size. For example, list [5,3old] with batch read as a(3), b(3)
    // gives [5,b,a,3old].
    std::merge(std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()),
               std::make_move_iterator(list.begin()), std::make_move_iterator(list.end()),
               std::back_inserter(merged), larger);
    list = std::move(merged);
}

void NodeTreeOperator::addToChain(FileNode::List& rootArr, FileNode& node, std::int64_t delta) {
    // A change of zero leaves every list as it is.
    if (delta == 0) {
        return;
    }
    for (FileNode* at = &node; at != nullptr; at = at->father()) {
        // A negative delta is added through unsigned wraparound. For example, size 100 with delta
        // -30 gives 70.
        resize(holderOf(rootArr, *at), *at, at->size + static_cast<std::uint64_t>(delta));
    }
}

// Answers null when the node is not in the list that should hold it.
FileNode::Ptr NodeTreeOperator::takeOut(FileNode::List& rootArr, const FileNode& node) {
    FileNode::List& list = holderOf(rootArr, node);
    const auto at = locate(list, node);
    if (at == list.end()) {
        return nullptr;
    }
    FileNode::Ptr taken = std::move(*at);
    list.erase(at);
    return taken;
}
