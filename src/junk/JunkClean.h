#pragma once

#include "junk/TCTreeNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

// The clean of the Junk Cleaner: every ticked item of every category, in order, removed one
// by one. Items that could not be removed stay listed and ticked. Runs on a worker thread;
// nobody else may touch the categories meanwhile.
class JunkClean {
public:
    using Remove = std::function<bool(const std::filesystem::path&)>;
    using Categories = std::vector<std::shared_ptr<TCTreeNode>>;

    // Answers the bytes removed: the sum of the removed items' parsed size strings.
    static std::uint64_t cleanTicked(const Categories& categories, const Remove& remove);

    // The sum of the parsed size strings of a category's items (all, or the ticked ones).
    static std::uint64_t parsedTotal(const TCTreeNode& category, bool tickedOnly);
};
