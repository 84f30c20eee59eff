#pragma once

#include "largefiles/FileNode.h"
#include "largefiles/NodeTreeOperator.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>

// One large-file scan of a chosen folder: each entry directly inside it becomes a top-level
// node of the root list, a folder with its whole tree below. Progress counts the top-level
// entries finished, so 100 means the scan is complete.
class LargeFileScan {
public:
    // rootNodeArr is shared with the screen that shows it; the scan keeps it alive while it
    // runs and changes it only through dispatch.
    LargeFileScan(std::shared_ptr<FileNode::List> rootNodeArr, std::string rootPath,
                  NodeTreeOperator::Dispatcher dispatch);

    // Runs the whole scan on the calling thread; returns early after a stop, either through
    // job or stopScan().
    void getRootNodeListWithPath(const std::stop_token& job = {});

    // 0 to 100; 0 while no entry is known.
    float getProgress() const;
    // The scan returned, complete or stopped.
    bool hasEnded() const { return m_ended.load(); }
    void stopScan() { m_stop.request_stop(); }

    const std::string& rootPath() const { return m_rootPath; }
    std::uint64_t totalBytes() const { return m_totalBytes.load(); }
    // Folders the scan could not read: totalBytes leaves them out.
    std::uint64_t unreadFolders() const { return m_treeOperator.unreadFolders(); }

private:
    void insertFileInRootArrWithFile(int rootFd, const std::string& name);

    std::shared_ptr<FileNode::List> m_rootNodeArr;
    std::string m_rootPath;
    std::stop_source m_stop;
    NodeTreeOperator m_treeOperator;
    std::atomic<std::int32_t> m_allFileCount{0};
    std::atomic<std::int32_t> m_scannedCount{0};
    std::atomic<std::uint64_t> m_totalBytes{0};
    std::atomic<bool> m_ended{false};
};
