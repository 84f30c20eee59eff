#pragma once

#include "platform/removal/FileRemover.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A Junk Cleaner category, or one removable item of it.
struct JunkTreeNode {
    std::string title;            // category title, or the item's file name
    std::string key;              // categories only: the name machine-readable output keeps
    std::string subTitle;         // categories only
    std::string image;            // category icon name; items leave it to the screen
    std::string size;             // size string of the item, or of the category's total
    std::string path;             // the item's full path
    std::int32_t selectState = 1; // 1 ticked, 0 not ticked
    std::uint64_t bytes = 0;      // the exact byte count behind size
    // What the item and its folder were when listed; the clean refuses anything else.
    RemovalExpectation found;
    // A category's items, ascending by their size strings.
    std::vector<std::shared_ptr<JunkTreeNode>> detailChildren;
};
