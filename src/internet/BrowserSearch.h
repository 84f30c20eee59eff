#pragma once

#include "internet/BrowserCatalogue.h"
#include "internet/BrowserRow.h"

#include <filesystem>
#include <stop_token>
#include <vector>

// Finds the installed browsers among the applications' desktop entries (native, Flatpak and
// Snap exports) and builds their rows: one per browser and install, each with its categories
// measured.
class BrowserSearch {
public:
    // The folders holding desktop entries, the user's first.
    static std::vector<std::filesystem::path> applicationPaths();
    // The browser rows, without categories: one per catalogue key and install.
    static BrowserRows installedBrowsers(const BrowserCatalogue& catalogue);
    // The browser rows with their categories, measured. A stop leaves the rest unmeasured.
    static BrowserRows getBrowserArr(const BrowserCatalogue& catalogue,
                                     const std::stop_token& stop = {});
    // Builds and measures one browser row's categories.
    static void getSubArrWithKey(const BrowserCatalogue& catalogue, BrowserRow& browser);
};
