/*
 * Holds a search's All tree and six category trees built from it, indexed by selector segment;
 * kSegmentCategory and segmentOf map between segments and categories. constructSubtrees puts each
 * All group under the category root that matches its extension, so a group node is shared by two
 * roots. refreshOutlineView detaches a deleted leaf and lowers its group's size, then either
 * regroups the group or drops it from both roots through deleteParentNode.
 */
#include "duplicates/DuplicateTrees.h"

#include "duplicates/DuplicateCategories.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateTicks.h"

namespace {

// The selector shows Videos before Music; the categories are numbered the other way.
constexpr DuplicateCategories::Category kSegmentCategory[DuplicateTrees::kCount] = {
    DuplicateCategories::Others, // unused: segment 0 is All
    DuplicateCategories::Documents, DuplicateCategories::Videos,   DuplicateCategories::Music,
    DuplicateCategories::Archives,  DuplicateCategories::Pictures, DuplicateCategories::Others};

// Reverses kSegmentCategory from slot 1 on, so Others maps to 6 rather than 0. A category found in
// no slot gives 0, the All segment.
int segmentOf(int category) {
    for (int segment = 1; segment < DuplicateTrees::kCount; ++segment) {
        if (kSegmentCategory[segment] == category) {
            return segment;
        }
    }
    return 0;
}

} // namespace

DuplicateNodeData& DuplicateTrees::data(TreeNode& node) {
    // The cast is unchecked, so every node passed here must carry DuplicateNodeData.
    return static_cast<DuplicateNodeData&>(node.nodeData());
}

const DuplicateNodeData& DuplicateTrees::data(const TreeNode& node) {
    return static_cast<const DuplicateNodeData&>(node.nodeData());
}

void DuplicateTrees::clear() {
    m_roots = {};
}

TreeNode::Ptr DuplicateTrees::newRoot() {
    return std::make_shared<SimpleTreeNode>(DuplicateNodeData::groupDataWithName("Root"), nullptr,
                                            std::vector<TreeNode::Ptr>{});
}

void DuplicateTrees::constructSubtrees(TreeNode::Ptr all) {
    clear();
    m_roots[0] = std::move(all);
    // Placement runs in category order; each group lands in the first kind that claims it.
    for (int category = DuplicateCategories::Documents; category <= DuplicateCategories::Others;
         ++category) {
        TreeNode::Ptr root = newRoot();
        for (const TreeNode::Ptr& group : m_roots[0]->children()) {
            DuplicateNodeData& groupData = data(*group);
            // Mark is set when a group is placed and is not cleared in this file. A group that is
            // already marked is therefore skipped by every category.
            if (groupData.Mark || DuplicateCategories::categoryOf(groupData.extendName) !=
                                      static_cast<DuplicateCategories::Category>(category)) {
                continue;
            }
            groupData.Mark = true;
            // fileType records the category so that deleteParentNode can later find this group's
            // category root.
            groupData.fileType = category;
            root->insertChild(group, root->numberOfChildren());
        }
        m_roots[static_cast<std::size_t>(segmentOf(category))] = std::move(root);
    }
}

const TreeNode::Ptr& DuplicateTrees::root(int segment) const {
    // at throws for a segment outside 0 to 6.
    return m_roots.at(static_cast<std::size_t>(segment));
}

std::string DuplicateTrees::segmentName(int segment) {
    return segment == 0 ? "All" : DuplicateCategories::name(kSegmentCategory[segment]);
}

int DuplicateTrees::leafCount(const TreeNode* root) {
    int count = 0;
    if (root) {
        for (const TreeNode::Ptr& group : root->children()) {
            // Adds up the copies in each group; the group nodes themselves are not counted.
            count += static_cast<int>(group->numberOfChildren());
        }
    }
    return count;
}

void DuplicateTrees::refreshOutlineView(TreeNode& leaf) {
    TreeNode* group = leaf.nodeParent();
    if (!group) {
        return;
    }
    DuplicateNodeData& groupData = data(*group);
    const std::uint64_t size = data(leaf).fileSize;
    // Never goes below zero: a leaf larger than the recorded group size leaves 0.
    groupData.fileSize = groupData.fileSize > size ? groupData.fileSize - size : 0;
    const bool wasHalf = groupData.selectNum == DuplicateTicks::Half;
    group->removeChild(&leaf);
    const std::size_t left = group->numberOfChildren();
    // wasHalf is read before the removal. A Half group cut to one copy is dropped, while a Sel or
    // Unsel group with one copy left is kept and regrouped.
    if (left == 0 || (wasHalf && left == 1)) {
        deleteParentNode(*group);
        return;
    }
    DuplicateTicks::regroup(*group);
}

void DuplicateTrees::deleteParentNode(TreeNode& group) {
    // Keep the node alive while it leaves both roots.
    TreeNode::Ptr keep;
    if (m_roots[0]) {
        const std::ptrdiff_t index = m_roots[0]->indexOfChild(&group);
        // Copies the All root's own pointer before removeChild, so data(group) can still be read
        // below.
        if (index >= 0) {
            keep = m_roots[0]->childAtIndex(static_cast<std::size_t>(index));
        }
        m_roots[0]->removeChild(&group);
    }
    const int segment = segmentOf(data(group).fileType);
    // A fileType that maps to no category gives segment 0, and then only the All root loses the
    // group.
    if (segment > 0 && m_roots[static_cast<std::size_t>(segment)]) {
        m_roots[static_cast<std::size_t>(segment)]->removeChild(&group);
    }
}
