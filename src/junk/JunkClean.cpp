#include "junk/JunkClean.h"

#include <algorithm>

JunkClean::Report JunkClean::cleanTicked(const Categories& categories, const Remove& remove,
                                         std::stop_token stop) {
    Report report;
    for (const auto& category : categories) {
        auto& items = category->detailChildren;
        std::vector<const TCTreeNode*> removed;
        for (const auto& item : items) {
            if (item->selectState != 1 || stop.stop_requested()) {
                continue;
            }
            const RemovalResult result = remove(item->path, item->found);
            report.freedBytes += result.freedBytes;
            if (result.removed) {
                removed.push_back(item.get());
            } else {
                report.failures.push_back({item->path, result.reason, item->bytes});
            }
        }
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

std::uint64_t JunkClean::exactTotal(const TCTreeNode& category, bool tickedOnly) {
    std::uint64_t total = 0;
    for (const auto& item : category.detailChildren) {
        if (!tickedOnly || item->selectState == 1) {
            total += item->bytes;
        }
    }
    return total;
}
