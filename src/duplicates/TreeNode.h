#pragma once

#include "duplicates/TreeNodeData.h"

#include <cstddef>
#include <memory>
#include <vector>

// A node of the duplicate result tree. A node owns its payload and shares its children; a
// group node may be the child of two roots (All and its category), its parent being the
// last one it was inserted into.
class TreeNode {
public:
    using Ptr = std::shared_ptr<TreeNode>;

    TreeNode(std::unique_ptr<TreeNodeData> data, TreeNode* parent, std::vector<Ptr> children);
    virtual ~TreeNode() = default;

    void insertChild(const Ptr& child, std::size_t index);
    // Detaches the child (found by identity); nothing when it is not a child.
    void removeChild(const TreeNode* child);
    void removeFromParent();
    // The child's position, or -1.
    std::ptrdiff_t indexOfChild(const TreeNode* child) const;
    std::size_t numberOfChildren() const { return m_children.size(); }
    std::vector<Ptr> children() const { return m_children; }
    Ptr childAtIndex(std::size_t index) const { return m_children.at(index); }
    TreeNodeData& nodeData() { return *m_data; }
    const TreeNodeData& nodeData() const { return *m_data; }
    TreeNode* nodeParent() const { return m_parent; }

    // Sort the children by their payloads' comparisons, then each child's children.
    void acendingSortName();
    void acendingSortSize();
    void acendingSortDate();
    void decendingSortName();
    void decendingSortSize();
    void decendingSortDate();

private:
    using Comparison = int (TreeNodeData::*)(const TreeNodeData&) const;
    void sortBy(Comparison comparison);

    TreeNode* m_parent;
    std::unique_ptr<TreeNodeData> m_data;
    std::vector<Ptr> m_children;
};

// The node type the duplicate search builds.
class SimpleTreeNode : public TreeNode {
public:
    using TreeNode::TreeNode;
};
