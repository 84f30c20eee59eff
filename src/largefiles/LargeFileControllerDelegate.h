#pragma once

#include <string>

class FileNode;

// What the large-file screen hears from the shared controller, on its own thread.
class LargeFileControllerDelegate {
public:
    virtual ~LargeFileControllerDelegate() = default;
    virtual void reloadTreeList() {}
    // The header box's state (0 unsel, 1 sel, 2 halfsel) and the ticked top-level count.
    virtual void changeSelectAllButtonState(int /*state*/, int /*count*/) {}
    // A node is about to leave the tree (a removal took it), and has left it.
    virtual void nodeAboutToGo(const FileNode& /*node*/) {}
    virtual void nodeGone() {}
    // A removal's progress, 0 to 100, with the item under way.
    virtual void changeProgressWithPoint(int /*percent*/, const std::string& /*path*/) {}
};
