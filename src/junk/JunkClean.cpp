/*
 * Removes, asks about and totals the items of Junk Cleaner categories, each a JunkTreeNode whose
 * detailChildren are the items and whose selectState 1 marks a ticked one. cleanTicked hands each
 * ticked item's path and found state to the caller's Remove, adds up the freed bytes and records
 * failures with their reason and found size; it then drops the removed items from the category.
 * Report::summary turns that outcome into a RemovalSummary. question and exactTotal only read the
 * items and sum the same bytes field.
 */
#include "junk/JunkClean.h"

#include "common/CommUti.h"

#include <algorithm>

JunkClean::Report JunkClean::cleanTicked(const Categories& categories, const Remove& remove,
                                         const std::stop_token& stop) {
    Report report;
    for (const auto& category : categories) {
        auto& items = category->detailChildren;
        std::vector<const JunkTreeNode*> removed;
        for (const auto& item : items) {
            // A stop is checked before each item, so after a stop the loop only skips the rest;
            // the items already removed are still erased below.
            if (item->selectState != 1 || stop.stop_requested()) {
                continue;
            }
            const RemovalResult result = remove(item->path, item->found);
            // Freed bytes are added whatever the outcome, so bytes reported by a failed removal
            // still count.
            report.freedBytes += result.freedBytes;
            if (result.removed) {
                removed.push_back(item.get());
            } else {
                report.failures.push_back({item->path, result.reason, item->bytes});
            }
        }
        // Erasing after the loop keeps the iteration over items valid; removed items are matched
        // by pointer identity, not by path.
        std::erase_if(items, [&](const auto& item) {
            return std::find(removed.begin(), removed.end(), item.get()) != removed.end();
        });
    }
    return report;
}

RemovalSummary JunkClean::Report::summary() const {
    RemovalSummary summary;
    summary.addFreed(freedBytes);
    for (const Failure& failure : failures) {
        summary.addStayed(failure.reason, failure.bytes);
    }
    return summary;
}

std::uint64_t JunkClean::exactTotal(const JunkTreeNode& category, bool tickedOnly) {
    std::uint64_t total = 0;
    for (const auto& item : category.detailChildren) {
        // With tickedOnly false every item counts, so a category with no items gives 0.
        if (!tickedOnly || item->selectState == 1) {
            total += item->bytes;
        }
    }
    return total;
}

std::vector<std::string> JunkClean::question(const Categories& categories) {
    std::vector<const JunkTreeNode*> ticked;
    std::uint64_t bytes = 0;
    for (const auto& category : categories) {
        for (const auto& item : category->detailChildren) {
            if (item->selectState == 1) {
                ticked.push_back(item.get());
                bytes += item->bytes;
            }
        }
    }
    // The largest first, as the details list shows them: they tell most about what goes.
    std::stable_sort(ticked.begin(), ticked.end(),
                     [](const auto* a, const auto* b) { return a->bytes > b->bytes; });
    // Example: ticked items of 5, 3 and 1 bytes give a first line counting 3 items and the
    // converted size of 9 bytes. Because the sort is stable, items of equal size keep their
    // category order among the names firstNames picks.
    std::vector<std::string> names;
    names.reserve(ticked.size());
    for (const JunkTreeNode* item : ticked) {
        names.push_back(item->title);
    }
    std::vector<std::string> lines{"Delete " + RemovalSummary::counted(names.size(), kEndWording) +
                                   " (" + CommUti::convertVolSpace(bytes) + ") for good?"};
    for (std::string& name : RemovalSummary::firstNames(names)) {
        lines.push_back(std::move(name));
    }
    lines.emplace_back("They are deleted, not moved to the Trash; items already in the Trash are "
                       "deleted for good too.");
    return lines;
}
