#pragma once

#include "duplicates/TreeNode.h"

#include <array>
#include <string>

class DuplicateNodeData;

// The seven result trees of a search: All and the six file kinds, in the order of the
// category selector (All, Documents, Videos, Music, Archives, Pictures, Others). A group node
// sits under the All root and under exactly one category root.
class DuplicateTrees {
public:
    static constexpr int kCount = 7;

    static DuplicateNodeData& data(TreeNode& node);
    static const DuplicateNodeData& data(const TreeNode& node);

    // Drops every tree.
    void clear();
    // Takes a search result as the All tree and sorts its groups into the category trees.
    void constructSubtrees(TreeNode::Ptr all);
    // Null when no search found anything.
    const TreeNode::Ptr& root(int segment) const;
    // The selector's caption for a segment; "All" for 0.
    static std::string segmentName(int segment);

    static int leafCount(const TreeNode* root);

    // A leaf deleted from disk: detaches it, and drops its group from both trees once the
    // group no longer holds duplicates.
    void refreshOutlineView(TreeNode& leaf);

private:
    static TreeNode::Ptr newRoot();
    void deleteParentNode(TreeNode& group);

    std::array<TreeNode::Ptr, kCount> m_roots;
};
