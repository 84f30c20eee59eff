/*
 * Keeps ticks in each node's selectNum, plus a list of ticked copies (m_allSelectNumArr) and a
 * pointer set (m_ticked) that keeps that list free of repeats. Clicks go through tick and untick,
 * and regroup then brings a group's state, "ticked/total" label and name in line with its copies.
 * A group click ticks all copies but the last. A leaf click that would tick a group's last
 * unticked copy answers NeedsConfirm, and the caller then calls confirmLeaf.
 */
#include "duplicates/DuplicateTicks.h"

#include "common/RemovalSummary.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateTrees.h"

#include <algorithm>

namespace {

// Counts only direct children whose selectNum is Sel.
std::size_t tickedCount(const TreeNode& group) {
    const auto children = group.children();
    return static_cast<std::size_t>(
        std::count_if(children.begin(), children.end(), [](const auto& leaf) {
            return DuplicateTrees::data(*leaf).selectNum == DuplicateTicks::Sel;
        }));
}

} // namespace

const char* DuplicateTicks::imageName(int selectNum) {
    switch (selectNum) {
    case Sel:
        return "sel";
    case Half:
        return "halfsel";
    default:
        return "unsel";
    }
}

// A Half group shows the string that regroup stored, because the state alone does not give the
// count; with 3 copies, Sel gives "3/3" and Unsel gives "0/3".
std::string DuplicateTicks::label(const TreeNode& group) {
    const DuplicateNodeData& data = DuplicateTrees::data(group);
    const std::size_t total = group.numberOfChildren();
    switch (data.selectNum) {
    case Half:
        return data.showSelectNumStr;
    case Sel:
        return std::to_string(total) + "/" + std::to_string(total);
    default:
        return "0/" + std::to_string(total);
    }
}

void DuplicateTicks::regroup(TreeNode& group) {
    DuplicateNodeData& data = DuplicateTrees::data(group);
    const std::size_t ticked = tickedCount(group);
    const std::size_t total = group.numberOfChildren();
    // With 2 of 3 ticked this gives Half and "2/3". An empty group has ticked == total == 0 and
    // reads Unsel, because the zero test comes first.
    data.selectNum = ticked == 0 ? Unsel : (ticked == total ? Sel : Half);
    data.showSelectNumStr = std::to_string(ticked) + "/" + std::to_string(total);
    nameAfterKeptCopy(group);
}

TreeNode::Ptr DuplicateTicks::copyToKeep(const TreeNode& group) {
    const auto children = group.children();
    // Searching from the end makes the last unticked copy win: with copies A, B and C and only C
    // ticked, B is kept.
    const auto kept = std::find_if(children.rbegin(), children.rend(), [](const auto& leaf) {
        return DuplicateTrees::data(*leaf).selectNum != Sel;
    });
    return kept == children.rend() ? nullptr : *kept;
}

void DuplicateTicks::nameAfterKeptCopy(TreeNode& group) {
    const TreeNode::Ptr kept = copyToKeep(group);
    if (!kept) {
        return;
    }
    // A copy's name is its path; a group's is the last component, a file or bundle name.
    const std::string& path = DuplicateTrees::data(*kept).name;
    // With no '/', rfind gives npos, and npos + 1 wraps to 0, so the whole name is used.
    DuplicateTrees::data(group).name = path.substr(path.rfind('/') + 1);
}

void DuplicateTicks::nameGroupsAfterKeptCopies(const TreeNode& root) {
    for (const TreeNode::Ptr& group : root.children()) {
        nameAfterKeptCopy(*group);
    }
}

DuplicateTicks::State DuplicateTicks::headerState(const TreeNode* root) {
    // An empty tree reads Unsel, so clickHeader on it answers that it ticked, with nothing to
    // tick.
    if (!root || root->numberOfChildren() == 0) {
        return Unsel;
    }
    bool anyTicked = false;
    bool allSel = true;
    for (const TreeNode::Ptr& group : root->children()) {
        const int state = DuplicateTrees::data(*group).selectNum;
        // Half groups count as ticked but clear allSel, so a tree with one Sel group and one Half
        // group gives Half.
        anyTicked = anyTicked || state != Unsel;
        allSel = allSel && state == Sel;
    }
    return !anyTicked ? Unsel : (allSel ? Sel : Half);
}

TreeNode::Ptr DuplicateTicks::keptCopy(const TreeNode& group) {
    TreeNode::Ptr kept;
    // Stops with null at the second unticked copy. A group whose copies are all ticked also gives
    // null.
    for (const TreeNode::Ptr& leaf : group.children()) {
        if (DuplicateTrees::data(*leaf).selectNum == Sel) {
            continue;
        }
        if (kept) {
            return nullptr;
        }
        kept = leaf;
    }
    return kept;
}

std::string DuplicateTicks::lastCopyText(const TreeNode& group) {
    return DuplicateTrees::data(group).name + "\nNo copy will remain.";
}

std::string DuplicateTicks::lostGroupsText(std::size_t groups) {
    if (groups == 0) {
        return {};
    }
    return RemovalSummary::counted(groups, "group", "groups") + " will lose every copy.";
}

std::size_t DuplicateTicks::groupsLosingEveryCopy() const {
    // Uses a set because several ticked copies of one group would otherwise count that group more
    // than once.
    std::unordered_set<const TreeNode*> groups;
    for (const TreeNode::Ptr& leaf : m_allSelectNumArr) {
        const TreeNode* group = leaf->nodeParent();
        if (group && tickedCount(*group) == group->numberOfChildren()) {
            groups.insert(group);
        }
    }
    return groups.size();
}

TreeNode::Ptr DuplicateTicks::lastChild(const TreeNode& group) {
    return group.numberOfChildren() == 0 ? nullptr
                                         : group.childAtIndex(group.numberOfChildren() - 1);
}

void DuplicateTicks::tick(const TreeNode::Ptr& leaf) {
    DuplicateTrees::data(*leaf).selectNum = Sel;
    // Sets the tick in the node on every call, but adds the copy to the list only the first time.
    if (m_ticked.insert(leaf.get()).second) {
        m_allSelectNumArr.push_back(leaf);
    }
}

void DuplicateTicks::untickGroup(TreeNode& group) {
    untick(group.children());
}

void DuplicateTicks::tickAllButLast(TreeNode& group) {
    const TreeNode::Ptr last = lastChild(group);
    for (const TreeNode::Ptr& leaf : group.children()) {
        if (leaf != last) {
            tick(leaf);
        }
    }
    // Unticking the last copy through untick also regroups the group, which tick never does. On an
    // empty group last is null, untick skips it, and no regroup happens.
    untick({last});
}

void DuplicateTicks::clickGroup(TreeNode& group) {
    // A Half group is unticked just like a Sel one; only a group with nothing ticked gets ticked.
    if (DuplicateTrees::data(group).selectNum == Unsel) {
        tickAllButLast(group);
    } else {
        untickGroup(group);
    }
}

DuplicateTicks::LeafTick DuplicateTicks::clickLeaf(const TreeNode::Ptr& leaf) {
    TreeNode* group = leaf->nodeParent();
    if (DuplicateTrees::data(*leaf).selectNum == Sel) {
        untick({leaf});
        return LeafTick::Done;
    }
    // Asks first when this tick would leave nothing unticked: with 3 copies and 2 ticked, 2 + 1 >=
    // 3. A copy with no parent is ticked at once.
    if (group && tickedCount(*group) + 1 >= group->numberOfChildren()) {
        return LeafTick::NeedsConfirm;
    }
    confirmLeaf(leaf);
    return LeafTick::Done;
}

void DuplicateTicks::confirmLeaf(const TreeNode::Ptr& leaf) {
    tick(leaf);
    if (TreeNode* group = leaf->nodeParent()) {
        regroup(*group);
    }
}

void DuplicateTicks::setAllSelectOrNoSelect(const TreeNode& root, bool ticked) {
    for (const TreeNode::Ptr& group : root.children()) {
        if (ticked) {
            tickAllButLast(*group);
        } else {
            untickGroup(*group);
        }
    }
}

bool DuplicateTicks::clickHeader(const TreeNode& root) {
    const bool ticked = headerState(&root) == Unsel;
    setAllSelectOrNoSelect(root, ticked);
    return ticked;
}

void DuplicateTicks::untick(const std::vector<TreeNode::Ptr>& leaves) {
    std::unordered_set<TreeNode*> groups;
    for (const TreeNode::Ptr& leaf : leaves) {
        if (!leaf) {
            continue;
        }
        // Each group goes into a set, so it is regrouped once even when several of its copies are
        // given.
        DuplicateTrees::data(*leaf).selectNum = Unsel;
        if (TreeNode* group = leaf->nodeParent()) {
            groups.insert(group);
        }
    }
    forget(leaves);
    for (TreeNode* group : groups) {
        regroup(*group);
    }
}

void DuplicateTicks::forget(const std::vector<TreeNode::Ptr>& leaves) {
    std::unordered_set<const TreeNode*> gone;
    for (const TreeNode::Ptr& leaf : leaves) {
        // Only copies that were in m_ticked count, so erase_if is skipped when none of the given
        // copies were listed.
        if (leaf && m_ticked.erase(leaf.get()) > 0) {
            gone.insert(leaf.get());
        }
    }
    if (gone.empty()) {
        return;
    }
    std::erase_if(m_allSelectNumArr,
                  [&](const TreeNode::Ptr& leaf) { return gone.count(leaf.get()) > 0; });
}

bool DuplicateTicks::afterRemoval(const std::vector<TreeNode::Ptr>& removed, bool stoppedByUser) {
    // When stopped, untick's forget takes every listed copy out of the list, so the answer is
    // false.
    if (stoppedByUser) {
        // A copy: untick shortens the list it is given.
        untick(std::vector<TreeNode::Ptr>(m_allSelectNumArr));
    } else {
        // Otherwise the copies the removal did not take stay ticked and listed, and the answer is
        // true.
        forget(removed);
    }
    return !m_allSelectNumArr.empty();
}

void DuplicateTicks::clear() {
    // The ticks stored in the nodes are left as they are.
    m_allSelectNumArr.clear();
    m_ticked.clear();
}
