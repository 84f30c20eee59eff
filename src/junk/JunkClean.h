#pragma once

#include "common/RemovalSummary.h"
#include "junk/JunkTreeNode.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

// The clean of the Junk Cleaner: every ticked item of every category, in order, removed one
// by one, each only while it is still what the scan found. Items that could not be removed
// stay listed and ticked. Runs on a worker thread; nobody else may touch the categories
// meanwhile.
class JunkClean {
public:
    using Remove =
        std::function<RemovalResult(const std::filesystem::path&, const RemovalExpectation&)>;
    using Categories = std::vector<std::shared_ptr<JunkTreeNode>>;

    struct Failure {
        std::string path;
        std::string reason;
        std::uint64_t bytes = 0; // the item's size as found
    };
    struct Report {
        std::uint64_t freedBytes = 0; // what the removals really freed, in bytes
        std::vector<Failure> failures;

        // The figures and texts of the clean's end page.
        RemovalSummary summary() const;
    };
    // The end page's words.
    static constexpr RemovalSummary::Wording kEndWording{"Cleaning completed",
                                                         "Cleaning incomplete", "item", "items"};

    // A stop leaves the items not yet reached as they are.
    static Report cleanTicked(const Categories& categories, const Remove& remove,
                              const std::stop_token& stop = {});

    // The question before a clean: what goes (count, size, the first names) and that it is
    // deleted for good, the Trash's items too. One line per entry.
    static std::vector<std::string> question(const Categories& categories);

    // The exact bytes of a category's items (all, or the ticked ones).
    static std::uint64_t exactTotal(const JunkTreeNode& category, bool tickedOnly);
};
