#include "junk/JunkClean.h"

#include "common/CommUti.h"

#include <algorithm>

std::uint64_t JunkClean::cleanTicked(const Categories& categories, const Remove& remove) {
    std::uint64_t cleaned = 0;
    for (const auto& category : categories) {
        auto& items = category->detailChildren;
        std::vector<const TCTreeNode*> removed;
        for (const auto& item : items) {
            if (item->selectState == 1 && remove(item->path)) {
                cleaned += CommUti::volSpaceFromString(item->size);
                removed.push_back(item.get());
            }
        }
        std::erase_if(items, [&](const auto& item) {
            return std::find(removed.begin(), removed.end(), item.get()) != removed.end();
        });
    }
    return cleaned;
}

std::uint64_t JunkClean::parsedTotal(const TCTreeNode& category, bool tickedOnly) {
    std::uint64_t total = 0;
    for (const auto& item : category.detailChildren) {
        if (!tickedOnly || item->selectState == 1) {
            total += CommUti::volSpaceFromString(item->size);
        }
    }
    return total;
}
