#pragma once

#include "platform/removal/FileRemover.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A file or folder a category measured and will delete, as it was found.
struct BrowserDataItem {
    std::filesystem::path path;
    RemovalExpectation found;
    std::uint64_t bytes = 0;
};

// A browser row (parObj null) or one of its category rows. Ticks: 0 unticked, 1 ticked,
// 2 some categories ticked (browser rows only).
struct BrowserRow {
    BrowserRow* parObj = nullptr;
    std::string name; // browser: the desktop entry's name; category: the catalogue's name
    std::vector<std::shared_ptr<BrowserRow>> chrArr;
    std::string size;   // the size column's text
    std::string urlStr; // category: the catalogue's template
    std::string iconName;
    std::int32_t isSelect = 0;

    // Browser rows: which catalogue entry, how it is installed and how it runs.
    std::string key;
    std::string install; // "native", "flatpak" or "snap"
    std::string desktopId;
    std::string program;
    std::string snapName;
    std::filesystem::path profile;

    // Category rows: the expanded path and what measuring found there, with the database
    // whose rows it counts or empties (Firefox's lie in its profile, not at path).
    std::filesystem::path path;
    std::vector<BrowserDataItem> items;
    std::filesystem::path database;
};

using BrowserRows = std::vector<std::shared_ptr<BrowserRow>>;
