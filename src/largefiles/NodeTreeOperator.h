#pragma once

#include "largefiles/FileNode.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>

class ParallelFor;

// Builds the tree of one folder for a large-file scan: folders are read in getdents64
// batches and their entries examined with fstatat relative to the folder's descriptor,
// never following a link (a link counts its own length). Large trees are shared with the
// other cores. Every change to the tree is made through the dispatcher, one at a time, so
// the screen reading the tree on its own thread never sees it half changed.
class NodeTreeOperator {
public:
    // Runs a change of the tree and returns when it is done (on the GUI thread in the app,
    // inline in tests and the command-line tool).
    using Dispatcher = std::function<void(const std::function<void()>&)>;

    // rootArr holds the top-level nodes; it is only touched through dispatch.
    NodeTreeOperator(FileNode::List& rootArr, Dispatcher dispatch, std::stop_token stop);

    // The logical size of one file (a link: its own length); 0 when it cannot be read.
    static std::uint64_t getOneFileSizeWithPath(const std::string& path);
    // Builds the tree below the folder entry name of parentFd under root, answers total plus
    // the size of everything below. Not a folder (a link, say): total plus its own size.
    std::uint64_t getFileSizeWithPat(int parentFd, const std::string& name, FileNode& root,
                                     std::uint64_t total);

    // Runs a change of the tree through the dispatcher, one change at a time.
    void dispatch(const std::function<void()>& change);
    // Folders that could not be opened or read to their end, so their content is missing.
    std::uint64_t unreadFolders() const { return m_unread.load(); }

    // The insertion rule: before the first node whose size is less or equal, so that among
    // equal sizes the newest comes first. The list is in order; a binary search finds the place.
    static void fileInsertFatherWithRootArr(FileNode::List& list, FileNode::Ptr node);
    // Adds the nodes of one batch, given in the order they were read, as if each had been
    // inserted by the rule above in that order; linear in the list, not quadratic.
    static void insertBatch(FileNode::List& list, FileNode::List batch);
    // Changes a node's size by delta and that of every folder above it, keeping each list
    // that holds one of them in order. rootArr holds the top-level nodes.
    static void addToChain(FileNode::List& rootArr, FileNode& node, std::int64_t delta);
    // Takes a node out of the list that holds it (its father's children or rootArr).
    static FileNode::Ptr takeOut(FileNode::List& rootArr, const FileNode& node);

private:
    struct Walk;
    void walkFolder(Walk& walk, int fd, FileNode& folder);
    void flush(Walk& walk, FileNode& folder, FileNode::List& batch, std::uint64_t& bytes);
    void walkChild(Walk& walk, int parentFd, FileNode& child);
    // Counts a folder that failed to open or read (errno tells why), unless it was gone.
    void noteUnread();
    bool stopped() const { return m_stop.stop_requested(); }

    FileNode::List& m_rootArr;
    Dispatcher m_dispatch;
    std::stop_token m_stop;
    std::mutex m_dispatchMutex;
    std::atomic<std::uint64_t> m_unread{0};
};
