/*
 * Derives tick figures from the items' selectState: counts, the none, all or some state and its
 * image, and totals over all categories. Nothing here changes a node.
 */
#include "junk/FastCleanTicks.h"

#include "common/CommUti.h"
#include "junk/JunkClean.h"

#include <algorithm>

std::int64_t FastCleanTicks::tickedCount(const JunkTreeNode& category) {
    // Only a state of exactly 1 counts as ticked.
    return std::count_if(category.detailChildren.begin(), category.detailChildren.end(),
                         [](const auto& item) { return item->selectState == 1; });
}

FastCleanTicks::State FastCleanTicks::state(const JunkTreeNode& category) {
    const std::int64_t ticked = tickedCount(category);
    if (ticked == 0) {
        return None;
    }
    // For example, 3 of 3 ticked gives All and 1 of 3 gives Some; a category with no items returns
    // None at the zero check above.
    return ticked == static_cast<std::int64_t>(category.detailChildren.size()) ? All : Some;
}

const char* FastCleanTicks::image(State state) {
    switch (state) {
    case All:
        return "sel";
    case Some:
        return "halfsel";
    default:
        return "unsel";
    }
}

const char* FastCleanTicks::rowImage(const JunkTreeNode& category) {
    // The nothing-found check comes first, so a row whose size string is the empty one shows
    // "disable" even if items in it are ticked.
    return foundNothing(category) ? "disable" : image(state(category));
}

bool FastCleanTicks::anyTicked(const Categories& categories) {
    return std::any_of(categories.begin(), categories.end(),
                       [](const auto& category) { return tickedCount(*category) > 0; });
}

std::uint64_t FastCleanTicks::tickedTotal(const Categories& categories) {
    std::uint64_t total = 0;
    for (const auto& category : categories) {
        // Exact bytes of ticked items, unlike foundTotal, which adds the scan's per-category bytes
        // whether ticked or not.
        total += JunkClean::exactTotal(*category, true);
    }
    return total;
}

std::size_t FastCleanTicks::tickedCount(const Categories& categories) {
    std::size_t count = 0;
    for (const auto& category : categories) {
        count += static_cast<std::size_t>(tickedCount(*category));
    }
    return count;
}

std::uint64_t FastCleanTicks::foundTotal(const Categories& categories) {
    std::uint64_t total = 0;
    for (const auto& category : categories) {
        total += category->bytes;
    }
    return total;
}

std::string FastCleanTicks::selectionText(std::size_t count, std::uint64_t bytes) {
    std::string text = "Selected: " + RemovalSummary::counted(count, JunkClean::kEndWording);
    // With nothing ticked the size part is left out.
    if (count > 0) {
        text += " (" + CommUti::convertVolSpace(bytes) + ")";
    }
    return text;
}
