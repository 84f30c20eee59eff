#pragma once

#include "duplicates/TreeNode.h"

#include <string>
#include <unordered_set>
#include <vector>

// The ticks of the duplicate results and the list of ticked copies that a removal deletes.
// Ticks live in the nodes (a group's selectNum: 0 none, 1 all, 2 some ticked), which the All
// tree and the category trees share. Every tick rule keeps at least one copy of a group
// unless the user confirmed otherwise.
class DuplicateTicks {
public:
    enum State { Unsel = 0, Sel = 1, Half = 2 };
    enum class LeafTick { Done, NeedsConfirm };

    // The check image of a state: "unsel", "sel" or "halfsel".
    static const char* imageName(int selectNum);
    // "ticked/total" of a group as it is shown: worked out afresh unless the group is halfway.
    static std::string label(const TreeNode& group);
    // A group's state, label and name from its copies' ticks.
    static void regroup(TreeNode& group);
    // The copy a group keeps: the last copy in the order shown that is not ticked (the one
    // its box leaves), or null when every copy is ticked.
    static TreeNode::Ptr copyToKeep(const TreeNode& group);
    // A group reads as the file it keeps; one that keeps none keeps its name.
    static void nameAfterKeptCopy(TreeNode& group);
    // After the copies changed places (a sort): every group of the tree.
    static void nameGroupsAfterKeptCopies(const TreeNode& root);
    // The header's state over the groups of a tree: Unsel when no group is ticked, Sel when
    // every group is, else Half.
    static State headerState(const TreeNode* root);
    // The copy a removal leaves of a group whose other copies are all ticked (by the keep-one
    // rule or by hand); null while no copy or more than one copy stays unticked.
    static TreeNode::Ptr keptCopy(const TreeNode& group);
    // What the question before ticking a group's last copy adds: the group's name and that
    // nothing of it will be left.
    static std::string lastCopyText(const TreeNode& group);
    // "2 groups will lose every copy.", or empty for none.
    static std::string lostGroupsText(std::size_t groups);

    // A click on a group's box: ticks all copies but the last when none was ticked, else
    // unticks them all.
    void clickGroup(TreeNode& group);
    // A click on a copy's box. Ticking the last unticked copy of a group is not done: the
    // caller asks the user and calls confirmLeaf on yes.
    LeafTick clickLeaf(const TreeNode::Ptr& leaf);
    void confirmLeaf(const TreeNode::Ptr& leaf);
    // The header box: with ticked true every group keeps only its last copy unticked; with
    // false every copy of the tree is unticked.
    void setAllSelectOrNoSelect(const TreeNode& root, bool ticked);
    // A click on the header box: ticks as above when no group of the tree is ticked, else
    // unticks every copy. Answers whether it ticked.
    bool clickHeader(const TreeNode& root);

    // Unticks the given copies (gone from the list or not) and updates their groups.
    void untick(const std::vector<TreeNode::Ptr>& leaves);
    // Drops copies from the list without touching their ticks.
    void forget(const std::vector<TreeNode::Ptr>& leaves);
    // At the end of a removal: the copies it removed leave the list, and when the user stopped
    // it every other copy is unticked too, so none stays ticked out of the list. Answers
    // whether ticked copies are left: copies the removal kept, which the user is told about.
    bool afterRemoval(const std::vector<TreeNode::Ptr>& removed, bool stoppedByUser);
    void clear();

    const std::vector<TreeNode::Ptr>& allSelectNumArr() const { return m_allSelectNumArr; }
    // The groups, across every category, whose copies are all ticked.
    std::size_t groupsLosingEveryCopy() const;

private:
    static TreeNode::Ptr lastChild(const TreeNode& group);
    void tick(const TreeNode::Ptr& leaf);
    void untickGroup(TreeNode& group);
    void tickAllButLast(TreeNode& group);

    std::vector<TreeNode::Ptr> m_allSelectNumArr;
    std::unordered_set<const TreeNode*> m_ticked;
};
