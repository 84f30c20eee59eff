#pragma once

#include "junk/JunkTreeNode.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// How the ticks of the items add up for a category row, the select-all box and the main
// button.
class FastCleanTicks {
public:
    using Categories = std::vector<std::shared_ptr<JunkTreeNode>>;
    // The select-all encoding: none (or no items), all, some.
    enum State { None = 0, All = 1, Some = 2 };

    // The size string of a category that found nothing (or whose items are all empty).
    static constexpr const char* kNothingFound = "0.00 KB";

    static bool foundNothing(const JunkTreeNode& category) {
        return category.size == kNothingFound;
    }
    static std::int64_t tickedCount(const JunkTreeNode& category);
    static State state(const JunkTreeNode& category);
    // "unsel", "sel" or "halfsel".
    static const char* image(State state);
    // A category row's box: "disable" when nothing was found, else the image of its state.
    static const char* rowImage(const JunkTreeNode& category);
    static bool anyTicked(const Categories& categories);
    // The exact bytes of the ticked items of every category, added up.
    static std::uint64_t tickedTotal(const Categories& categories);
    static std::size_t tickedCount(const Categories& categories);
    // The categories' figures added up: what the rows show as found.
    static std::uint64_t foundTotal(const Categories& categories);
    // "Selected: 3 items (1.50 KB)", "Selected: 0 items".
    static std::string selectionText(std::size_t count, std::uint64_t bytes);
};
