#pragma once

#include "common/RemovalSummary.h"
#include "largefiles/FileNode.h"
#include "largefiles/LargeFileFilter.h"
#include "largefiles/LargeFileScan.h"
#include "largefiles/NodeTreeOperator.h"
#include "largefiles/ProtectedSystemPaths.h"

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

class LargeFileControllerDelegate;
class PrivilegedRemoval;

// The large-file cleaner's shared controller: starts scans, passes ticks down and up the
// tree, and removes the ticked items. Everything but the removal's run() is called on the
// thread that owns the tree.
class LargeFileController {
public:
    // The words of a removal's end.
    static constexpr RemovalSummary::Wording kEndWording{"Removal completed", "Removal incomplete",
                                                         "item", "items", "Removal stopped"};

    struct HeaderState {
        int state = FileNode::kUnsel;
        int count = 0;
        bool operator==(const HeaderState&) const = default;
    };

    // An item a removal takes, as the scan found it.
    struct RemovalItem {
        FileNode* node;
        std::string path;
        ino_t inode;
        std::uint64_t size;
    };

    static LargeFileController& getController();

    void setDelegate(LargeFileControllerDelegate* delegate) { m_delegate = delegate; }
    // The paths that cannot be ticked; the resource list unless a test gives another.
    void setSystemFiles(ProtectedSystemPaths systemFiles) {
        m_systemFiles = std::move(systemFiles);
    }

    // Makes the scan of rootPath into aRootArr and keeps both; the caller runs it
    // (getRootNodeListWithPath) on a job thread.
    std::shared_ptr<LargeFileScan> scanAllRootFileNodes(std::shared_ptr<FileNode::List> aRootArr,
                                                        const std::string& rootPath,
                                                        NodeTreeOperator::Dispatcher dispatch);
    void stopScan();
    float getProgress() const;
    const std::shared_ptr<FileNode::List>& rootArr() const { return m_aRootArr; }
    void setRootArr(std::shared_ptr<FileNode::List> rootArr) { m_aRootArr = std::move(rootArr); }

    // A node whose box is hidden: a listed system path or a folder holding one.
    bool isGuarded(const FileNode& node) const;

    // A click on a node's box: its state flips between ticked and not, passes down while it
    // is expanded, and up to every folder above.
    void toggleNode(FileNode& node);
    // A row expanded on screen: its children are brought in line with it.
    void expandNode(FileNode& node);
    void changeSelectWithNode(FileNode& node, int state);
    void changeChildrenFilNodeStateWithFileNode(FileNode& node, int state);
    void changeFatherNodeSelectStateWithFileNode(FileNode& node);
    // Recomputes the header and tells the delegate, then refreshes the tree.
    void changeSelectAllButtonState();
    HeaderState headerState() const;
    // The header box clicked: every top-level node ticked, or none.
    void setAllSelectOrNoSelect();
    void selectAllFileNode(bool select);

    // What the list shows. A new filter unticks everything, so nothing hidden stays ticked.
    void setFilter(const LargeFileFilter& filter);
    const LargeFileFilter& filter() const { return m_filter; }

    // What the ticks take: how many items, how many bytes.
    struct Selection {
        std::size_t count = 0;
        std::uint64_t bytes = 0;
    };

    // The ticked items in removal order: a ticked node whole, the children of a half-ticked
    // one. Never a guarded node; never the home, one of the user's own folders or the scanned
    // folder itself, which give what they hold instead. Under a filter, a ticked folder gives
    // the items the filter shows in it.
    std::vector<RemovalItem> deleteFilesWithDic() const;
    Selection selection() const;
    // Removes the items on the calling thread; each report and tree change runs through
    // onMain, which waits for it. A stop leaves the rest in the tree, all unticked.
    void removeSelectFilesWithDic(const std::vector<RemovalItem>& items,
                                  const std::stop_token& stop,
                                  const NodeTreeOperator::Dispatcher& onMain,
                                  PrivilegedRemoval& rights, RemovalSummary& summary);

private:
    void passUp(FileNode& node);
    bool isKeptWhole(const FileNode& node) const;
    void collect(const FileNode::List& list, std::vector<RemovalItem>& items,
                 bool chosen = false) const;
    void dropFromTree(FileNode& node, bool removed);
    void refresh();

    LargeFileControllerDelegate* m_delegate = nullptr;
    ProtectedSystemPaths m_systemFiles = ProtectedSystemPaths::load();
    std::shared_ptr<FileNode::List> m_aRootArr = std::make_shared<FileNode::List>();
    std::shared_ptr<LargeFileScan> m_scan;
    LargeFileFilter m_filter;
};
