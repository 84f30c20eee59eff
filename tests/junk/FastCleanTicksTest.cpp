#include "junk/FastCleanTicks.h"

#include <gtest/gtest.h>

namespace {

// A category with one item per tick given (1 ticked, 0 not), each of the given bytes.
std::shared_ptr<JunkTreeNode> category(const std::vector<int>& ticks, std::uint64_t bytes,
                                       const char* size) {
    auto node = std::make_shared<JunkTreeNode>();
    node->size = size;
    for (const int tick : ticks) {
        auto item = std::make_shared<JunkTreeNode>();
        item->selectState = tick;
        item->bytes = bytes;
        node->detailChildren.push_back(item);
    }
    return node;
}

} // namespace

TEST(FastCleanTicks, RowImagesFollowTheItemsTicks) {
    struct Case {
        std::vector<int> ticks;
        const char* size;
        const char* image;
        FastCleanTicks::State state;
    };
    const Case cases[] = {
        {{1, 1, 1}, "1.20 KB", "sel", FastCleanTicks::All},
        {{1, 0, 1}, "1.20 KB", "halfsel", FastCleanTicks::Some},
        {{0, 0}, "1.20 KB", "unsel", FastCleanTicks::None},
        {{}, "1.20 KB", "unsel", FastCleanTicks::None},
        // Found nothing worth showing: the row cannot be opened, whatever is ticked.
        {{1}, "0.00 KB", "disable", FastCleanTicks::All},
    };
    for (const auto& [ticks, size, image, state] : cases) {
        const auto node = category(ticks, 400, size);
        EXPECT_STREQ(FastCleanTicks::rowImage(*node), image) << size;
        EXPECT_EQ(FastCleanTicks::state(*node), state) << size;
    }
}

// Totals add exact bytes: a thousand 4-byte items are 4000 bytes, not a thousand rounded
// "0.00 KB" strings.
TEST(FastCleanTicks, TickedTotalsAreExactBytes) {
    const FastCleanTicks::Categories categories = {
        category(std::vector<int>(1000, 1), 4, "4.00 KB"),
        category({1, 0, 1}, 1500, "4.50 KB"),
        category({0}, 9999, "10.00 KB"),
    };
    EXPECT_EQ(FastCleanTicks::tickedTotal(categories), 4000u + 3000u);
    EXPECT_EQ(FastCleanTicks::tickedCount(*categories[1]), 2);
    EXPECT_TRUE(FastCleanTicks::anyTicked(categories));
    EXPECT_FALSE(FastCleanTicks::anyTicked({categories[2]}));
}

TEST(FastCleanTicks, SelectionLineCountsItemsInWords) {
    struct Case {
        std::size_t count;
        std::uint64_t bytes;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, "Selected: 0 items"},
        {1, 500, "Selected: 1 item (0.50 KB)"},
        {1683, 16'140'000, "Selected: 1683 items (16.14 MB)"},
    };
    for (const auto& [count, bytes, text] : cases) {
        EXPECT_EQ(FastCleanTicks::selectionText(count, bytes), text);
    }
}

// What was found stays the figure of the rows and the headline, whatever is ticked.
TEST(FastCleanTicks, FoundTotalIgnoresTicks) {
    FastCleanTicks::Categories categories = {category({1, 0}, 100, "0.20 KB"),
                                             category({0}, 300, "0.30 KB")};
    categories[0]->bytes = 200;
    categories[1]->bytes = 300;
    EXPECT_EQ(FastCleanTicks::foundTotal(categories), 500u);
    EXPECT_EQ(FastCleanTicks::tickedCount(categories), 1u);
    EXPECT_EQ(FastCleanTicks::tickedTotal(categories), 100u);
}
