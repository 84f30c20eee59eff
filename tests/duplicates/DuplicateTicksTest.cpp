#include "duplicates/DuplicateTicks.h"

#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateTrees.h"

#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {

TreeNode::Ptr node(std::unique_ptr<DuplicateNodeData> data) {
    return std::make_shared<SimpleTreeNode>(std::move(data), nullptr, std::vector<TreeNode::Ptr>{});
}

// A result tree with groups of the given sizes; copy j of group i is named "i.j".
TreeNode::Ptr treeOf(const std::vector<int>& sizes) {
    TreeNode::Ptr root = node(DuplicateNodeData::groupDataWithName("Root"));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        std::string name = "g";
        name += std::to_string(i);
        TreeNode::Ptr group = node(DuplicateNodeData::groupDataWithName(name));
        for (int j = 0; j < sizes[i]; ++j) {
            group->insertChild(node(DuplicateNodeData::leafDataWithName(std::to_string(i) + "." +
                                                                        std::to_string(j))),
                               group->numberOfChildren());
        }
        root->insertChild(group, root->numberOfChildren());
    }
    return root;
}

// Plays clicks on a tree: "G1" the box of group 1, "L1.2" the box of its copy 2, "H" the
// header box. A copy click that needs the user's word is answered OK when it ends with "!"
// and Cancel otherwise.
struct Player {
    explicit Player(TreeNode::Ptr tree) : root(std::move(tree)) {}

    TreeNode::Ptr root;
    DuplicateTicks ticks;
    bool confirmed = false; // the user said OK to ticking every copy of a group

    void click(const std::string& what) {
        if (what == "H") {
            ticks.clickHeader(*root);
            return;
        }
        const std::size_t dot = what.find('.');
        const TreeNode::Ptr group = root->childAtIndex(std::stoul(what.substr(1, dot)));
        if (what[0] == 'G') {
            ticks.clickGroup(*group);
            return;
        }
        const TreeNode::Ptr leaf = group->childAtIndex(std::stoul(what.substr(dot + 1)));
        if (ticks.clickLeaf(leaf) == DuplicateTicks::LeafTick::NeedsConfirm && what.back() == '!') {
            ticks.confirmLeaf(leaf);
            confirmed = true;
        }
    }
    void play(const std::string& clicks) {
        std::istringstream words(clicks);
        for (std::string word; words >> word;) {
            click(word);
        }
    }

    // Each group's copies as 1 (ticked) or 0, with its label: "110 2/3|10 1/2".
    std::string shown() const {
        std::string text;
        for (const TreeNode::Ptr& group : root->children()) {
            text += text.empty() ? "" : "|";
            for (const TreeNode::Ptr& leaf : group->children()) {
                text += std::to_string(DuplicateTrees::data(*leaf).selectNum);
            }
            text += ' ';
            text += DuplicateTicks::label(*group);
        }
        return text;
    }
    // The copies named "i.j ..." of the tree.
    std::vector<TreeNode::Ptr> leaves(const std::string& names) const {
        std::vector<TreeNode::Ptr> found;
        std::istringstream words(names);
        for (std::string name; words >> name;) {
            const std::size_t dot = name.find('.');
            found.push_back(root->childAtIndex(std::stoul(name.substr(0, dot)))
                                ->childAtIndex(std::stoul(name.substr(dot + 1))));
        }
        return found;
    }
    // The copy each group keeps ("i.j"), or "-" where none is singled out.
    std::string kept() const {
        std::string text;
        for (const TreeNode::Ptr& group : root->children()) {
            const TreeNode::Ptr copy = DuplicateTicks::keptCopy(*group);
            text += text.empty() ? "" : " ";
            text += copy ? DuplicateTrees::data(*copy).name : "-";
        }
        return text;
    }
    // Each group's name: "0.2 1.1".
    std::string names() const {
        std::string text;
        for (const TreeNode::Ptr& group : root->children()) {
            text += (text.empty() ? "" : " ") + DuplicateTrees::data(*group).name;
        }
        return text;
    }
    std::string removalList() const {
        std::string text;
        for (const TreeNode::Ptr& leaf : ticks.allSelectNumArr()) {
            text += (text.empty() ? "" : " ") + DuplicateTrees::data(*leaf).name;
        }
        return text;
    }
};

} // namespace

TEST(DuplicateTicks, ClickSequencesGiveTicksLabelsAndTheRemovalList) {
    struct Case {
        std::vector<int> groups;
        const char* clicks;
        const char* shown;
        const char* removal;
    };
    const Case cases[] = {
        {{3}, "G0", "110 2/3", "0.0 0.1"},
        {{3}, "G0 G0", "000 0/3", ""},
        {{3}, "G0 L0.0", "010 1/3", "0.1"},
        {{3}, "L0.1 G0", "000 0/3", ""},
        {{3}, "L0.2 L0.0", "101 2/3", "0.2 0.0"},
        {{3}, "L0.2 L0.0 L0.1", "101 2/3", "0.2 0.0"},
        {{3}, "L0.2 L0.0 L0.1!", "111 3/3", "0.2 0.0 0.1"},
        {{2}, "L0.1! L0.0!", "11 2/2", "0.1 0.0"},
        {{2}, "L0.0 L0.1! L0.0", "01 1/2", "0.1"},
        {{3, 2}, "H", "110 2/3|10 1/2", "0.0 0.1 1.0"},
        {{3, 2}, "H H", "000 0/3|00 0/2", ""},
        // A ticked group makes the header box tick-free: the next click clears, the one
        // after ticks all but the last copy of every group, each copy listed once.
        {{3, 2}, "G0 H", "000 0/3|00 0/2", ""},
        {{3, 2}, "G0 H H", "110 2/3|10 1/2", "0.0 0.1 1.0"},
        {{3, 2}, "L1.1 H H", "110 2/3|10 1/2", "0.0 0.1 1.0"},
        {{3, 2}, "L1.0 L1.1! H", "000 0/3|00 0/2", ""},
        {{3, 2}, "G1 G0 L0.1", "100 1/3|10 1/2", "1.0 0.0"},
    };
    for (const Case& c : cases) {
        Player player(treeOf(c.groups));
        player.play(c.clicks);
        EXPECT_EQ(player.shown(), c.shown) << c.clicks;
        EXPECT_EQ(player.removalList(), c.removal) << c.clicks;
    }
}

// The copy shown as kept is the one a removal would leave; a group that leaves none is
// counted for the removal's confirmation.
TEST(DuplicateTicks, KeptCopiesAndGroupsThatLoseEveryCopy) {
    struct Case {
        std::vector<int> groups;
        const char* clicks;
        const char* kept;
        std::size_t lost;
    };
    const Case cases[] = {
        {{3}, "", "-", 0},
        {{3}, "G0", "0.2", 0},
        {{3}, "L0.2 L0.0", "0.1", 0},
        {{3}, "L0.0", "-", 0},
        {{2}, "L0.0 L0.1!", "-", 1},
        {{3, 2}, "H", "0.2 1.1", 0},
        {{3, 2}, "H L1.1!", "0.2 -", 1},
        {{2, 2}, "L0.0 L0.1! L1.1 L1.0!", "- -", 2},
        // Unticking one copy of a whole group leaves that copy.
        {{2, 2}, "L0.0 L0.1! L0.1", "0.1 -", 0},
    };
    for (const Case& c : cases) {
        Player player(treeOf(c.groups));
        player.play(c.clicks);
        EXPECT_EQ(player.kept(), c.kept) << c.clicks;
        EXPECT_EQ(player.ticks.groupsLosingEveryCopy(), c.lost) << c.clicks;
    }
}

// A group reads as the copy it keeps, so the name shown is the file that stays, whichever
// copy that is after ticks or a sort.
TEST(DuplicateTicks, GroupsAreNamedAfterTheCopyTheyKeep) {
    struct Case {
        std::vector<int> groups;
        const char* clicks;
        bool sortDescending;
        const char* names;
    };
    const Case cases[] = {
        {{3}, "G0", false, "0.2"},
        {{3}, "L0.2", false, "0.1"},
        {{3}, "L0.2 L0.0", false, "0.1"},
        {{3}, "L0.2 L0.2", false, "0.2"},
        // Every copy goes: the group keeps the name it had.
        {{2}, "L0.0 L0.1!", false, "0.1"},
        {{3, 2}, "H", false, "0.2 1.1"},
        // A sort (the groups too, by their names) puts another copy last: that one is kept
        // and names the group.
        {{3, 2}, "", true, "1.0 0.0"},
        {{3, 2}, "L0.0", true, "1.0 0.1"},
    };
    for (const Case& c : cases) {
        Player player(treeOf(c.groups));
        player.play(c.clicks);
        if (c.sortDescending) {
            player.root->decendingSortName();
            DuplicateTicks::nameGroupsAfterKeptCopies(*player.root);
        }
        EXPECT_EQ(player.names(), c.names) << c.clicks;
        for (const TreeNode::Ptr& group : player.root->children()) {
            const TreeNode::Ptr kept = DuplicateTicks::copyToKeep(*group);
            EXPECT_EQ(kept ? DuplicateTrees::data(*kept).name : DuplicateTrees::data(*group).name,
                      DuplicateTrees::data(*group).name)
                << c.clicks;
        }
    }
}

TEST(DuplicateTicks, LastCopyWarningsNameWhatIsLost) {
    const TreeNode::Ptr root = treeOf({2});
    EXPECT_EQ(DuplicateTicks::lastCopyText(*root->childAtIndex(0)), "g0\nNo copy will remain.");
    EXPECT_EQ(DuplicateTicks::lostGroupsText(0), "");
    EXPECT_EQ(DuplicateTicks::lostGroupsText(1), "1 group will lose every copy.");
    EXPECT_EQ(DuplicateTicks::lostGroupsText(3), "3 groups will lose every copy.");
}

// The header box ticked "0.0 0.1 1.0"; a removal then took some of them.
TEST(DuplicateTicks, AfterARemovalOnlyTheCopiesItKeptStayListed) {
    struct Case {
        const char* removed;
        const char* shown;
        const char* removal;
        bool stoppedByUser;
        bool keptSome;
    };
    const Case cases[] = {
        {"0.0 0.1 1.0", "110 2/3|10 1/2", "", false, false},
        {"0.0 1.0", "110 2/3|10 1/2", "0.1", false, true},
        {"", "110 2/3|10 1/2", "0.0 0.1 1.0", false, true},
        // A stopped removal leaves nothing ticked, whether or not it kept a copy.
        {"0.0", "000 0/3|00 0/2", "", true, false},
        {"", "000 0/3|00 0/2", "", true, false},
    };
    for (const Case& c : cases) {
        Player player(treeOf({3, 2}));
        player.play("H");
        EXPECT_EQ(player.ticks.afterRemoval(player.leaves(c.removed), c.stoppedByUser), c.keptSome)
            << c.removed << c.stoppedByUser;
        EXPECT_EQ(player.shown(), c.shown) << c.removed << c.stoppedByUser;
        EXPECT_EQ(player.removalList(), c.removal) << c.removed << c.stoppedByUser;
    }
}

// Every sequence of up to five clicks on one group of two to four copies (its copies, its own
// box, the header): the group ends with every copy ticked only after the user confirmed it,
// the removal list holds each ticked copy exactly once, and the label counts the ticks.
TEST(DuplicateTicks, NoClickOrderTicksEveryCopyWithoutConfirmation) {
    for (int copies = 2; copies <= 4; ++copies) {
        std::vector<std::string> alphabet = {"G0", "H"};
        for (int j = 0; j < copies; ++j) {
            alphabet.push_back("L0." + std::to_string(j));
            alphabet.push_back("L0." + std::to_string(j) + "!");
        }
        std::vector<std::size_t> sequence;
        for (;;) {
            Player player(treeOf({copies}));
            std::string clicks;
            for (const std::size_t letter : sequence) {
                clicks += alphabet[letter] + " ";
                player.click(alphabet[letter]);
            }
            const TreeNode& group = *player.root->childAtIndex(0);
            std::set<const TreeNode*> ticked;
            for (const TreeNode::Ptr& leaf : group.children()) {
                if (DuplicateTrees::data(*leaf).selectNum == DuplicateTicks::Sel) {
                    ticked.insert(leaf.get());
                }
            }
            const auto& list = player.ticks.allSelectNumArr();
            const std::set<const TreeNode*> listed = [&] {
                std::set<const TreeNode*> leaves;
                for (const TreeNode::Ptr& leaf : list) {
                    leaves.insert(leaf.get());
                }
                return leaves;
            }();
            ASSERT_TRUE(player.confirmed || ticked.size() < group.numberOfChildren()) << clicks;
            ASSERT_EQ(list.size(), listed.size()) << clicks;
            ASSERT_EQ(listed, ticked) << clicks;
            ASSERT_EQ(DuplicateTicks::label(group),
                      std::to_string(ticked.size()) + "/" + std::to_string(copies))
                << clicks;
            // The next sequence, shortest first.
            std::size_t position = 0;
            while (position < sequence.size() && ++sequence[position] == alphabet.size()) {
                sequence[position++] = 0;
            }
            if (position == sequence.size()) {
                if (sequence.size() == 5) {
                    break;
                }
                sequence.push_back(0);
            }
        }
    }
}
