#pragma once

#include "common/RemovalSummary.h"
#include "internet/BrowerObj.h"
#include "internet/BrowserCatalogue.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

// How each browser's categories are measured and cleaned. A category names files inside a
// profile (or a database whose tables it empties), never the profile itself, so bookmarks,
// extensions and passwords it does not name stay. Nothing is deleted or emptied through a
// symbolic link below the home folder, nor on another mount than its profile (a bind mount of
// a file or folder, another file system): such data is measured but left alone, and the
// summary says why.
class BrowserDataRules {
public:
    using Remove =
        std::function<RemovalResult(const std::filesystem::path&, const RemovalExpectation&)>;

    // Fills the category's path, what it found there and its size text.
    static void measure(BrowerObj& category, BrowserCatalogue::Rules rules);
    // Cleans the category. When everything went its text reads what is left ("0 byte",
    // "0 Item") and its tick is cleared; otherwise it is measured again and stays ticked, and
    // the summary says why.
    static void clean(BrowerObj& category, BrowserCatalogue::Rules rules, const Remove& remove,
                      RemovalSummary& summary);

    // "0 Item" for none, "%d Items" for any other count.
    static std::string itemCountText(std::int32_t count);
    // Whether a folder between the home folder (or the root, for paths outside it) and the
    // item is a symbolic link.
    static bool passesThroughLink(const std::filesystem::path& path);
};
