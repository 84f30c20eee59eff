#pragma once

#include "common/RemovalSummary.h"
#include "internet/BrowserCatalogue.h"
#include "internet/BrowserRow.h"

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

    // Fills the category's path, what it found there and its size text: the items a clean
    // would take (files, or rows such as visited pages) and the bytes they hold.
    static void measure(BrowserRow& category, BrowserCatalogue::Rules rules);
    // Cleans the category and measures what is left. When everything went its tick is
    // cleared; otherwise it stays ticked, and the summary says why.
    static void clean(BrowserRow& category, BrowserCatalogue::Rules rules, const Remove& remove,
                      RemovalSummary& summary);

    // "0 items", "1 item", "2 items".
    static std::string itemCountText(std::int32_t count);
    // "0 bytes", "1 byte", "999 bytes", then decimal units as the rest of the window.
    static std::string sizeText(std::uint64_t bytes);
    // "0 items" when there is nothing, else "3 items (1.20 KB)".
    static std::string measureText(std::int32_t items, std::uint64_t bytes);
    // Whether a folder between the home folder (or the root, for paths outside it) and the
    // item is a symbolic link.
    static bool passesThroughLink(const std::filesystem::path& path);
};
