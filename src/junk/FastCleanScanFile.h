#pragma once

#include "junk/JunkCatalogue.h"
#include "junk/JunkTreeNode.h"
#include "platform/apps/UserOpenFiles.h"

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <sys/stat.h>
#include <vector>

// The Junk Cleaner's scanner: lists the direct entries of each category's folders, measures
// each as one item, and reports after each of the five categories. One scan at a time.
class FastCleanScanFile {
public:
    using Categories = std::vector<std::shared_ptr<JunkTreeNode>>;
    using ProgressCallback = std::function<void(int category)>;

    static FastCleanScanFile& shareInstall();

    // A fresh list of the five empty categories; the scanner fills this list next.
    Categories getAllList();

    // Runs the whole scan on the calling thread (a worker). After each category its node
    // is complete and progressSEL gets its index, on the scanning thread; the owner moves
    // the call to its own thread. A stop takes effect when the next category begins: later
    // categories stay empty but still report.
    void beginScan(const ProgressCallback& progressSEL = {}, const std::stop_token& stop = {});

private:
    void scanRoot(const JunkCatalogue::Root& root, int category, JunkTreeNode& node,
                  std::uint64_t& total) const;
    // Whether a running mail client may be using the root (it is then skipped).
    bool isMailClientsFolder(const JunkCatalogue::Root& root) const;
    // The entry name of the open root as an item, or null when it is not offered.
    std::shared_ptr<JunkTreeNode> itemAt(const JunkCatalogue::Root& root, int rootFd,
                                         const FileIdentity& rootIdentity,
                                         const std::string& name) const;
    // Why the item may not go although its name is offered: it holds a socket or a file that
    // a running process of the user has open, or a folder that could not be read (and so not
    // checked). Nothing when it may; bytes gets its size.
    std::string inUse(int rootFd, const std::string& name, const struct stat& info,
                      std::uint64_t& bytes) const;

    Categories m_allType;
    // What the user's processes hold, read once at the start of each scan.
    UserOpenFiles m_openFiles;
    bool m_plasmaSession = false;
};
