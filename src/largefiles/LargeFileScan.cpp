/*
 * Scans the chosen folder's direct entries on a job thread, making one top-level node per entry.
 * Folders are sized through NodeTreeOperator. Every change to the shared root list goes through
 * the dispatcher, while the entry counts and total bytes are atomics that getProgress reads from
 * another thread. The job's stop token is forwarded to the scan's own stop source, whose token the
 * tree operator was built with.
 */
#include "largefiles/LargeFileScan.h"

#include "largefiles/ScanPause.h"
#include "platform/base/DirectoryReader.h"
#include "platform/base/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>

LargeFileScan::LargeFileScan(std::shared_ptr<FileNode::List> rootNodeArr, std::string rootPath,
                             NodeTreeOperator::Dispatcher dispatch)
    : m_rootNodeArr(std::move(rootNodeArr)), m_rootPath(std::move(rootPath)),
      m_treeOperator(*m_rootNodeArr, std::move(dispatch), m_stop.get_token()) {}

float LargeFileScan::getProgress() const {
    const std::int32_t all = m_allFileCount.load();
    // Progress counts top-level entries, not bytes: 5 of 20 entries gives 25.0, however large each
    // one is.
    return all <= 0 ? 0.0F : static_cast<float>(m_scannedCount.load() * 100.0 / all);
}

void LargeFileScan::getRootNodeListWithPath(const std::stop_token& job) {
    // A stop on the job stops the scan and the tree operator too.
    const std::stop_callback forward(job, [this] { m_stop.request_stop(); });
    // The chosen folder is opened as given, links in its path followed, but is no link itself.
    const UniqueFd rootFd(
        ::open(m_rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // A root that cannot be opened, such as a link or something other than a folder, gives no
    // names. The scan then ends at once with progress 0.
    const std::vector<std::string> names =
        rootFd.valid() ? DirectoryReader::names(rootFd.get()) : std::vector<std::string>{};
    m_allFileCount.store(static_cast<std::int32_t>(names.size()));
    const std::stop_token stop = m_stop.get_token();
    for (const std::string& name : names) {
        if (stop.stop_requested()) {
            break;
        }
        // May block while paused; the stop is checked again afterwards so that a stop during the
        // pause inserts nothing.
        ScanPause::shareInit().isPause(stop);
        if (stop.stop_requested()) {
            break;
        }
        insertFileInRootArrWithFile(rootFd.get(), name);
        m_scannedCount.fetch_add(1);
    }
    // Set on a stop as well as on a full pass.
    m_ended.store(true);
}

void LargeFileScan::insertFileInRootArrWithFile(int rootFd, const std::string& name) {
    struct stat info {};
    // An entry that cannot be stat'ed is still listed, with time 0, inode 0 and size 0; inode 0
    // later skips the removal's identity check.
    const bool known = ::fstatat(rootFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    // Links are never followed, not even here: a link to a folder elsewhere is no part of
    // this folder, and its removal must take the link alone.
    const bool isFolder = known && S_ISDIR(info.st_mode);
    auto node = std::make_unique<FileNode>(FileNode::joinPath(m_rootPath, name),
                                           known ? info.st_mtim.tv_sec : 0, isFolder, nullptr,
                                           known ? info.st_ino : 0);
    FileNode& added = *node;
    FileNode::List& rootArr = *m_rootNodeArr;
    if (isFolder) {
        // The lambda moves the local node by reference, which relies on dispatch running it before
        // returning. added stays valid after the move because only the owning pointer moves.
        m_treeOperator.dispatch([&] { rootArr.push_back(std::move(node)); });
        // The folder is already in the list with size 0 while it is being sized.
        m_totalBytes.fetch_add(m_treeOperator.getFileSizeWithPat(rootFd, name, added, 0));
        return;
    }
    // With links not followed, a link's own size is used, not its target's.
    const std::uint64_t size = known ? static_cast<std::uint64_t>(info.st_size) : 0;
    node->size = size;
    m_treeOperator.dispatch(
        [&] { NodeTreeOperator::fileInsertFatherWithRootArr(rootArr, std::move(node)); });
    m_totalBytes.fetch_add(size);
}
