/*
 * Implements the shared-child tree. Insertion and removal keep each child's parent pointer in
 * step. Sorting reorders children in place with a payload comparison and recurses down every
 * level. Children are found by pointer identity, so a node shared by two roots is found under each
 * of them.
 */
#include "duplicates/TreeNode.h"

#include <algorithm>

TreeNode::TreeNode(std::unique_ptr<TreeNodeData> data, TreeNode* parent, std::vector<Ptr> children)
    : m_parent(parent), m_data(std::move(data)), m_children(std::move(children)) {}

void TreeNode::insertChild(const Ptr& child, std::size_t index) {
    // The index is clamped: with 3 children, index 10 appends at position 3.
    m_children.insert(m_children.begin() +
                          static_cast<std::ptrdiff_t>(std::min(index, m_children.size())),
                      child);
    child->m_parent = this;
}

void TreeNode::removeChild(const TreeNode* child) {
    const std::ptrdiff_t index = indexOfChild(child);
    if (index < 0) {
        return;
    }
    // The parent pointer is cleared only if it names this node, so a group last inserted into
    // another root keeps that parent.
    if (m_children[static_cast<std::size_t>(index)]->m_parent == this) {
        m_children[static_cast<std::size_t>(index)]->m_parent = nullptr;
    }
    m_children.erase(m_children.begin() + index);
}

void TreeNode::removeFromParent() {
    if (m_parent != nullptr) {
        m_parent->removeChild(this);
    }
}

std::ptrdiff_t TreeNode::indexOfChild(const TreeNode* child) const {
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [&](const Ptr& node) { return node.get() == child; });
    return found == m_children.end() ? -1 : found - m_children.begin();
}

void TreeNode::sortBy(Comparison comparison) {
    // a goes first when its payload compares below b's; stable_sort keeps equal payloads in their
    // order.
    std::stable_sort(m_children.begin(), m_children.end(), [&](const Ptr& a, const Ptr& b) {
        return ((*a->m_data).*comparison)(*b->m_data) < 0;
    });
    // Recursion reaches every descendant, so a child shared by two roots is reordered whenever
    // either root is sorted.
    for (const auto& child : m_children) {
        child->sortBy(comparison);
    }
}

void TreeNode::acendingSortName() {
    sortBy(&TreeNodeData::compareName);
}
void TreeNode::acendingSortSize() {
    sortBy(&TreeNodeData::compareSize);
}
void TreeNode::acendingSortDate() {
    sortBy(&TreeNodeData::compareDate);
}
void TreeNode::decendingSortName() {
    // Descending sorts call the payload's R comparisons rather than negating the ascending ones.
    sortBy(&TreeNodeData::compareNameR);
}
void TreeNode::decendingSortSize() {
    sortBy(&TreeNodeData::compareSizeR);
}
void TreeNode::decendingSortDate() {
    sortBy(&TreeNodeData::compareDateR);
}
