/*
 * Checks UninstallList, which keeps its items by kind, gives each kind its own ticks, and derives
 * the shown rows from the current kind, the search text and the sort column. The fixture appends
 * three applications to kind 0 and one widget to kind 1. Each test then searches, sorts, ticks,
 * switches kind, removes or replaces items, and checks the rows, ticks and texts that result.
 */
#include "uninstall/UninstallList.h"

#include <gtest/gtest.h>

namespace {

using Item = UninstallList::Item;

// The kind is passed as its integer value and cast to AppItem::Kind. "0KB" is the default size.
Item item(const std::string& name, const std::string& size = "0KB", int kind = 0) {
    auto made = std::make_shared<AppItem>();
    made->name = name;
    made->size = size;
    made->kind = static_cast<AppItem::Kind>(kind);
    return made;
}

std::vector<std::string> names(const UninstallList::Items& items) {
    std::vector<std::string> shown;
    for (const auto& one : items) {
        shown.push_back(one->name);
    }
    return shown;
}

// Three applications and one widget.
class UninstallListTest : public ::testing::Test {
protected:
    UninstallListTest() {
        m_list.append(0, {item("Google Chrome", "1.50 MB"), item("Files", "0KB"),
                          item("Blender", "250.00 MB")});
        m_list.append(1, {item("Clock", "2.00 KB", 1)});
    }
    UninstallList m_list;
};

} // namespace

TEST_F(UninstallListTest, SearchIgnoresCaseAndAnEmptyTextShowsTheWholeKind) {
    struct Case {
        std::string text;
        std::vector<std::string> shown;
    };
    // Kind 0 is shown, so "clock" finds nothing although kind 1 holds Clock. "l" matches all three
    // names, and an empty text shows the whole kind again.
    const std::vector<Case> cases = {{"CHR", {"Google Chrome"}},
                                     {"l", {"Google Chrome", "Files", "Blender"}},
                                     {"clock", {}},
                                     {"", {"Google Chrome", "Files", "Blender"}}};
    for (const auto& one : cases) {
        m_list.search(one.text);
        EXPECT_EQ(names(m_list.shown()), one.shown) << one.text;
    }
}

TEST_F(UninstallListTest, ItemsFoundDuringASearchAreShownOnlyWhenTheyMatch) {
    m_list.search("chr");
    // Items appended while a search is active are filtered by it: Chromium shows and Maps does
    // not. Chrono goes to kind 1, which is not the kind shown.
    m_list.append(0, {item("Chromium"), item("Maps")});
    m_list.append(1, {item("Chrono", "0KB", 1)});
    EXPECT_EQ(names(m_list.shown()), (std::vector<std::string>{"Google Chrome", "Chromium"}));
}

TEST_F(UninstallListTest, SortingAlternatesDirectionWhicheverColumnWasClicked) {
    using Column = UninstallList::SortColumn;
    struct Case {
        Column column;
        bool ascending;
        std::vector<std::string> shown;
    };
    // "0KB" before sizes are known reads as nothing.
    const std::vector<Case> cases = {
        {Column::Size, false, {"Blender", "Google Chrome", "Files"}},
        {Column::Size, true, {"Files", "Google Chrome", "Blender"}},
        {Column::Name, false, {"Google Chrome", "Files", "Blender"}},
        {Column::Size, true, {"Files", "Google Chrome", "Blender"}},
    };
    // The first click on Size sorts largest first and returns false. Each later click flips the
    // direction even when it lands on another column, so Name comes up descending and the next
    // Size comes up ascending.
    for (const auto& one : cases) {
        EXPECT_EQ(m_list.sortBy(one.column), one.ascending);
        EXPECT_EQ(names(m_list.shown()), one.shown);
    }
}

TEST_F(UninstallListTest, HeaderBoxAndCountersFollowTheTicks) {
    struct Case {
        std::function<void(UninstallList&)> act;
        UninstallList::Tick header;
        std::string counter;
    };
    // The steps share one list, and toggle works on shown rows. After the search for "files", row
    // 0 is Files, so ticking it fills the header box. The counter says "Total" while nothing is
    // ticked and uses "Item" for one.
    const std::vector<Case> cases = {
        {[](UninstallList&) {}, UninstallList::Tick::Unsel, "Total: 3 Items"},
        {[](UninstallList& list) { list.toggle(1); }, UninstallList::Tick::Halfsel,
         "Selected: 1 Item"},
        // One of three ticked: the box ticks all three.
        {[](UninstallList& list) { list.selectAll(); }, UninstallList::Tick::Sel,
         "Selected: 3 Items"},
        // All ticked: the box clears them.
        {[](UninstallList& list) { list.selectAll(); }, UninstallList::Tick::Unsel,
         "Total: 3 Items"},
        {[](UninstallList& list) { list.search("no such name"); }, UninstallList::Tick::Unsel,
         "Total: 0 Items"},
        {[](UninstallList& list) { list.search("files"); }, UninstallList::Tick::Unsel,
         "Total: 1 Item"},
        {[](UninstallList& list) { list.toggle(0); }, UninstallList::Tick::Sel, "Selected: 1 Item"},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        cases[index].act(m_list);
        EXPECT_EQ(m_list.headerTick(), cases[index].header) << index;
        EXPECT_EQ(m_list.counterText(), cases[index].counter) << index;
        // canUninstall is true exactly when the header box is not clear.
        EXPECT_EQ(m_list.canUninstall(), cases[index].header != UninstallList::Tick::Unsel);
    }
}

TEST_F(UninstallListTest, TicksBelongToTheirKindAndSurviveSwitching) {
    m_list.toggle(0);
    m_list.showKind(1);
    // toggle(0) ticked kind 0's first item. After the switch, the title gives kind 1's count after
    // three leading spaces, and the counter shows a total because nothing of kind 1 is ticked yet.
    EXPECT_EQ(m_list.headerTitle(), "   Items(1)");
    EXPECT_EQ(m_list.counterText(), "Total: 1 Item");
    m_list.toggle(0);
    m_list.showKind(0);
    EXPECT_EQ(m_list.headerTitle(), "   Applications(3)");
    EXPECT_EQ(names(m_list.ticked(0)), std::vector<std::string>{"Google Chrome"});
    EXPECT_EQ(names(m_list.ticked(1)), std::vector<std::string>{"Clock"});
}

TEST_F(UninstallListTest, RemovedItemsLeaveTheirKindAndTicksWhileSearchAndOrderStay) {
    m_list.toggle(0);
    m_list.toggle(2);
    m_list.sortBy(UninstallList::SortColumn::Size);
    m_list.sortBy(UninstallList::SortColumn::Size); // smallest first
    // all(0)[2] is the 250.00 MB item. It leaves together with its tick, and the ascending size
    // order chosen before still applies to the two that remain.
    m_list.removeItems({m_list.all(0)[2]});
    EXPECT_EQ(names(m_list.shown()), (std::vector<std::string>{"Files", "Google Chrome"}));
    EXPECT_EQ(names(m_list.ticked(0)), std::vector<std::string>{"Google Chrome"});
    // The search box still holds its text: the list still shows what matches it.
    m_list.search("files");
    // Removing nothing leaves the search text in force, so only Files is shown.
    m_list.removeItems({});
    EXPECT_EQ(names(m_list.shown()), std::vector<std::string>{"Files"});
}

TEST_F(UninstallListTest, AFreshWalkReplacesTheKindAndItsTicks) {
    m_list.toggle(0);
    m_list.replace(0, {item("Maps")});
    EXPECT_EQ(names(m_list.shown()), std::vector<std::string>{"Maps"});
    // replace swaps in the new walk's items and drops the tick that toggle(0) set.
    EXPECT_TRUE(m_list.ticked(0).empty());
}
