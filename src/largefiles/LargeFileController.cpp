/*
 * Keeps the scanned tree's ticks consistent and turns them into removals. A click goes through
 * toggleNode, which sets the node, pushes the state down through expanded folders and recomputes
 * every father above. Then the header is recomputed and the view reloaded through the delegate.
 * deleteFilesWithDic flattens the ticks into removal items. removeSelectFilesWithDic removes those
 * items on a worker thread, checking each item's identity again, and sends every tree change back
 * through onMain. None of the paths down the tree ticks a guarded node.
 */
#include "largefiles/LargeFileController.h"

#include "common/Log.h"
#include "common/PrivilegedRemoval.h"
#include "largefiles/LargeFileControllerDelegate.h"
#include "platform/base/Domains.h"
#include "platform/base/FileIdentity.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

bool ticked(const FileNode::Ptr& node) {
    // Half-ticked nodes count as ticked here as well.
    return node->state != FileNode::kUnsel;
}

} // namespace

LargeFileController& LargeFileController::getController() {
    // A function-local static: one controller for the whole program, built on first use.
    static LargeFileController controller;
    return controller;
}

std::shared_ptr<LargeFileScan>
LargeFileController::scanAllRootFileNodes(std::shared_ptr<FileNode::List> aRootArr,
                                          const std::string& rootPath,
                                          NodeTreeOperator::Dispatcher dispatch) {
    // The protected list is reloaded for every scan, replacing any list given earlier through
    // setSystemFiles.
    m_systemFiles = ProtectedSystemPaths::load();
    m_aRootArr = std::move(aRootArr);
    // Only the newest scan is kept, so stopScan and getProgress reach only that one.
    m_scan = std::make_shared<LargeFileScan>(m_aRootArr, rootPath, std::move(dispatch));
    return m_scan;
}

void LargeFileController::stopScan() {
    if (m_scan) {
        m_scan->stopScan();
    }
}

float LargeFileController::getProgress() const {
    return m_scan ? m_scan->getProgress() : 0.0F;
}

bool LargeFileController::isGuarded(const FileNode& node) const {
    return !m_systemFiles.empty() && m_systemFiles.guards(node.path());
}

void LargeFileController::toggleNode(FileNode& node) {
    if (isGuarded(node)) {
        return;
    }
    // A half-ticked node becomes ticked; only a fully ticked node goes back to unticked.
    node.state = node.state == FileNode::kSel ? FileNode::kUnsel : FileNode::kSel;
    // A collapsed folder leaves its children as they are; expandNode brings them in line once the
    // folder is opened.
    if (node.isExpand) {
        changeSelectWithNode(node, node.state);
    }
    changeFatherNodeSelectStateWithFileNode(node);
}

void LargeFileController::expandNode(FileNode& node) {
    node.isExpand = true;
    // A half-ticked folder keeps its children's mixed ticks when opened.
    if (node.state != FileNode::kHalfsel) {
        changeSelectWithNode(node, node.state);
    }
}

void LargeFileController::changeSelectWithNode(FileNode& node, int state) {
    changeChildrenFilNodeStateWithFileNode(node, state);
    changeSelectAllButtonState();
}

void LargeFileController::changeChildrenFilNodeStateWithFileNode(FileNode& node, int state) {
    // Nothing passed down ticks what guards a system file.
    if (state != FileNode::kUnsel && isGuarded(node)) {
        return;
    }
    // Any non-unticked state, including half-ticked, ticks the node itself.
    node.state = state != FileNode::kUnsel ? FileNode::kSel : FileNode::kUnsel;
    // Stops at files and at collapsed folders.
    if (!node.isDirectory() || !node.isExpand) {
        return;
    }
    for (const FileNode::Ptr& child : node.children()) {
        if (state != FileNode::kUnsel && isGuarded(*child)) {
            continue;
        }
        // Children get the state exactly as passed, then their own subtrees follow if they are
        // folders.
        child->state = static_cast<std::int8_t>(state);
        if (child->isDirectory()) {
            changeChildrenFilNodeStateWithFileNode(*child, state);
        }
    }
}

void LargeFileController::changeFatherNodeSelectStateWithFileNode(FileNode& node) {
    passUp(node);
    changeSelectAllButtonState();
}

void LargeFileController::passUp(FileNode& node) {
    FileNode* father = node.father();
    if (father == nullptr) {
        return;
    }
    const FileNode::List& children = father->children();
    // Ticking every listed file of a folder ticks the files, never the folder: only a tick on
    // its own row takes a folder, with what the list did not show.
    father->state = std::any_of(children.begin(), children.end(), ticked) ? FileNode::kHalfsel
                                                                          : FileNode::kUnsel;
    // Climbs to the top, so one click changes every folder above. For example, unticking one file
    // in a ticked, opened folder makes that folder half-ticked.
    passUp(*father);
}

LargeFileController::HeaderState LargeFileController::headerState() const {
    // Only top-level nodes count. Guarded ones are not tickable, but a ticked one would still add
    // to sel.
    int tickable = 0;
    int sel = 0;
    bool half = false;
    for (const FileNode::Ptr& node : *m_aRootArr) {
        tickable += isGuarded(*node) ? 0 : 1;
        sel += node->state == FileNode::kSel ? 1 : 0;
        half = half || node->state == FileNode::kHalfsel;
    }
    // For example, three roots with one guarded and the other two ticked give tickable 2 and sel
    // 2, so the header is ticked. If every root is guarded, the header can never be fully ticked.
    if (tickable > 0 && sel == tickable) {
        return {FileNode::kSel, sel};
    }
    if (sel > 0 || half) {
        return {FileNode::kHalfsel, sel};
    }
    return {};
}

void LargeFileController::changeSelectAllButtonState() {
    const HeaderState header = headerState();
    if (m_delegate != nullptr) {
        m_delegate->changeSelectAllButtonState(header.state, header.count);
    }
    refresh();
}

void LargeFileController::setAllSelectOrNoSelect() {
    // A fully ticked header unticks everything; any other state ticks everything.
    selectAllFileNode(headerState().state != FileNode::kSel);
}

void LargeFileController::selectAllFileNode(bool select) {
    const int state = select ? int{FileNode::kSel} : int{FileNode::kUnsel};
    for (const FileNode::Ptr& node : *m_aRootArr) {
        // Unticking reaches guarded nodes; ticking skips them.
        if (select && isGuarded(*node)) {
            continue;
        }
        node->state = static_cast<std::int8_t>(state);
        // A collapsed folder's children keep their states.
        if (node->isExpand) {
            changeChildrenFilNodeStateWithFileNode(*node, state);
        }
    }
    changeSelectAllButtonState();
}

void LargeFileController::refresh() {
    if (m_delegate != nullptr) {
        m_delegate->reloadTreeList();
    }
}

std::vector<LargeFileController::RemovalItem> LargeFileController::deleteFilesWithDic() const {
    std::vector<RemovalItem> items;
    collect(*m_aRootArr, items);
    return items;
}

bool LargeFileController::isKeptWhole(const FileNode& node) const {
    if (!node.isDirectory()) {
        return false;
    }
    // Both sides are normalised so that "." and ".." parts do not defeat the match.
    const std::filesystem::path path = std::filesystem::path(node.path()).lexically_normal();
    if (m_scan && path == std::filesystem::path(m_scan->rootPath()).lexically_normal()) {
        return true;
    }
    const auto folders = Domains::userFolders();
    return path == Domains::home().lexically_normal() ||
           std::any_of(folders.begin(), folders.end(), [&](const std::filesystem::path& folder) {
               return folder.lexically_normal() == path;
           });
}

void LargeFileController::collect(const FileNode::List& list, std::vector<RemovalItem>& items,
                                  bool chosen) const {
    for (const FileNode::Ptr& node : list) {
        // A node is taken when an ancestor was taken whole or when it is ticked itself. A
        // half-ticked node is not taken; its children are looked at one by one.
        const bool taken = chosen || node->state == FileNode::kSel;
        if (!taken && node->state == FileNode::kUnsel) {
            // An unticked node that was not passed down is skipped along with everything under it.
            continue;
        }
        // Example: a ticked expandable folder under an active filter is not taken whole, so its
        // children are passed down as chosen and kept only when they match.
        const bool whole = taken && !isGuarded(*node) && !isKeptWhole(*node) &&
                           !(m_filter.isActive() && node->canExpand());
        if (whole) {
            // Even an item taken whole must pass the filter, so a ticked file below the minimum
            // size gives nothing.
            if (m_filter.matches(*node)) {
                items.push_back({node.get(), node->path(), node->inode(), node->size});
            }
        } else {
            // The home, the user's own folders and the scanned folder are emptied item by
            // item; a folder holding a system path gives only what was ticked inside; under a
            // filter a folder gives what the filter shows.
            collect(node->children(), items, taken && !isGuarded(*node));
        }
    }
}

void LargeFileController::setFilter(const LargeFileFilter& filter) {
    m_filter = filter;
    selectAllFileNode(false);
}

LargeFileController::Selection LargeFileController::selection() const {
    Selection chosen;
    // The whole item list is rebuilt on every call.
    for (const RemovalItem& item : deleteFilesWithDic()) {
        ++chosen.count;
        chosen.bytes += item.size;
    }
    return chosen;
}

namespace {

// Removes an item only while it is still the one the scan found.
RemovalResult removeAsFound(const LargeFileController::RemovalItem& item,
                            PrivilegedRemoval& rights) {
    // The item's identity is read again just before removal, not taken from the scan.
    const auto now = FileIdentity::ofPath(item.path);
    if (!now) {
        // An item already gone counts as removed, so it still leaves the tree.
        if (errno == ENOENT) {
            RemovalResult gone;
            gone.removed = true;
            return gone;
        }
        return RemovalResult::failure(errno, item.path + ": " + std::strerror(errno));
    }
    // An inode of 0 means the scan could not stat the item, so no identity check is made.
    if (item.inode != 0 && now->inode != item.inode) {
        return RemovalResult::failure(ESTALE, item.path + ": changed since the scan");
    }
    // Gives removePath the parent's and the item's identities as they were just read.
    const RemovalExpectation expect{
        FileIdentity::ofPath(std::filesystem::path(item.path).parent_path()), now, std::nullopt,
        std::nullopt};
    return rights.removePath(item.path, expect);
}

} // namespace

void LargeFileController::removeSelectFilesWithDic(const std::vector<RemovalItem>& items,
                                                   const std::stop_token& stop,
                                                   const NodeTreeOperator::Dispatcher& onMain,
                                                   PrivilegedRemoval& rights,
                                                   RemovalSummary& summary) {
    const auto report = [this](int percent, const std::string& path) {
        if (m_delegate != nullptr) {
            m_delegate->changeProgressWithPoint(percent, path);
        }
    };
    const std::size_t count = items.size();
    for (std::size_t index = 0; index < count; ++index) {
        const RemovalItem& item = items[index];
        // Checked before each item, so a stop leaves this item and every later one on the disk and
        // in the tree, with all ticks cleared.
        if (stop.stop_requested()) {
            summary.setStopped();
            // Capturing locals by reference relies on onMain waiting for the call to finish.
            onMain([&] {
                selectAllFileNode(false);
                report(100, item.path);
            });
            // The authorization is freed on the stop path as well as at the end.
            rights.freeAuthorization();
            return;
        }
        // Example: with 4 items the reports are 0, 25, 50 and 75 before each removal; a single
        // item reports 30. A 100 follows once the loop ends.
        const int percent = count == 1 ? 30 : static_cast<int>(index * 100 / count);
        onMain([&] { report(percent, item.path); });
        const RemovalResult result = removeAsFound(item, rights);
        if (result.removed) {
            summary.addFreed(result.freedBytes);
        } else {
            Log::write("--delete file error ---::%s", result.reason.c_str());
            // A failure is counted with the size the scan found.
            summary.addStayed(result.reason, item.size);
        }
        // The node leaves the tree whether or not it was removed; only a removed one also takes
        // its size out of the folders above.
        onMain([&] { dropFromTree(*item.node, result.removed); });
    }
    // An empty list sends no final report and changes no ticks.
    if (count > 0) {
        onMain([&] {
            selectAllFileNode(false);
            report(100, items.back().path);
        });
    }
    rights.freeAuthorization();
}

void LargeFileController::dropFromTree(FileNode& node, bool removed) {
    FileNode* father = node.father();
    // Father and size are read before takeOut. taken keeps the node alive until this function
    // returns.
    const std::uint64_t size = node.size;
    if (m_delegate != nullptr) {
        // nodeAboutToGo and nodeGone bracket the takeOut, so the delegate sees the node both
        // before and after it leaves.
        m_delegate->nodeAboutToGo(node);
    }
    const FileNode::Ptr taken = NodeTreeOperator::takeOut(*m_aRootArr, node);
    if (m_delegate != nullptr) {
        m_delegate->nodeGone();
    }
    // A top-level node has no folders above it, so only the header needs recomputing.
    if (father == nullptr) {
        changeSelectAllButtonState();
        return;
    }
    // What went no longer counts in the folders above; what stayed is still on the disk.
    if (removed) {
        NodeTreeOperator::addToChain(*m_aRootArr, *father, -static_cast<std::int64_t>(size));
    }
    // The father and its expanded subtree are unticked; changeSelectWithNode also recomputes the
    // header and reloads the view.
    father->state = FileNode::kUnsel;
    changeSelectWithNode(*father, FileNode::kUnsel);
}
