/*
 * Checks RelatedFilesTicks, which holds one list of ticked entries per item and derives from it
 * each item's box state, its byte total and the ticked subset. The fixture builds two lists: an
 * application whose third entry starts unticked, and an AppImage on its own. Each test reads or
 * toggles these lists.
 */
#include "uninstall/RelatedFilesTicks.h"

#include <gtest/gtest.h>

namespace {

using Entry = RelatedFilesTicks::Entry;
using Tick = RelatedFilesTicks::Tick;

// Builds one entry with a path, a size given as formatted text such as "2.50 KB", and a tick. The
// class reads that text as bytes.
Entry entry(const std::string& path, const std::string& size, bool ticked = true) {
    auto made = std::make_shared<AppItem>();
    made->filePath = path;
    made->size = size;
    made->ticked = ticked;
    return made;
}

std::vector<std::vector<std::string>> paths(const std::vector<RelatedFilesTicks::Entries>& lists) {
    std::vector<std::vector<std::string>> all;
    for (const auto& list : lists) {
        all.emplace_back();
        for (const auto& one : list) {
            all.back().push_back(one->filePath);
        }
    }
    return all;
}

// Two items: an application with two leftovers, one of them shared with another
// application, and an AppImage alone.
class RelatedFilesTicksTest : public ::testing::Test {
protected:
    RelatedFilesTicks m_ticks{
        {{entry("app", "1.00 MB"), entry("cfg", "2.50 KB"), entry("shared", "1.00 KB", false)},
         {entry("image", "3.00 MB")}}};
};

} // namespace

TEST_F(RelatedFilesTicksTest, OfferedTicksAreKeptAndASharedEntryStartsUnticked) {
    // Two of item 0's three entries are ticked, so its box is half set. Item 1's only entry is
    // ticked.
    EXPECT_EQ(m_ticks.itemTick(0), Tick::Halfsel);
    EXPECT_EQ(m_ticks.itemTick(1), Tick::Sel);
    EXPECT_EQ(paths(m_ticks.tickedLists()),
              (std::vector<std::vector<std::string>>{{"app", "cfg"}, {"image"}}));
}

TEST_F(RelatedFilesTicksTest, ItemRowTicksTheRestThenClearsAll) {
    struct Case {
        std::function<void(RelatedFilesTicks&)> act;
        Tick first;
        bool any;
    };
    const auto& lists = m_ticks.lists();
    // The steps run in order on one object. Toggling the half-set item ticks the rest, and
    // toggling it again clears it. Item 1's ticked image keeps anyTicked true until the last step
    // unticks it.
    const std::vector<Case> cases = {
        {[](RelatedFilesTicks& ticks) { ticks.toggleItem(0); }, Tick::Sel, true},
        {[](RelatedFilesTicks& ticks) { ticks.toggleItem(0); }, Tick::Unsel, true},
        {[&](RelatedFilesTicks& ticks) { ticks.toggleEntry(*lists[0][1]); }, Tick::Halfsel, true},
        {[&](RelatedFilesTicks& ticks) { ticks.toggleEntry(*lists[0][1]); }, Tick::Unsel, true},
        {[&](RelatedFilesTicks& ticks) { ticks.toggleEntry(*lists[1][0]); }, Tick::Unsel, false},
    };
    for (std::size_t index = 0; index < cases.size(); ++index) {
        cases[index].act(m_ticks);
        EXPECT_EQ(m_ticks.itemTick(0), cases[index].first) << index;
        EXPECT_EQ(m_ticks.anyTicked(), cases[index].any) << index;
    }
}

TEST_F(RelatedFilesTicksTest, UntickingTheOwnEntryStillRemovesTheLeftovers) {
    m_ticks.toggleEntry(*m_ticks.lists()[0][0]);
    EXPECT_EQ(paths(m_ticks.tickedLists()),
              (std::vector<std::vector<std::string>>{{"cfg"}, {"image"}}));
}

TEST_F(RelatedFilesTicksTest, AnItemsSizeIsTheTotalOfAllItsEntries) {
    // The sizes count in steps of 1000: 1.00 MB + 2.50 KB + 1.00 KB = 1000000 + 2500 + 1000 =
    // 1003500. The unticked shared entry still counts.
    EXPECT_EQ(m_ticks.itemBytes(0), 1003500u);
    EXPECT_EQ(m_ticks.itemBytes(1), 3000000u);
}
