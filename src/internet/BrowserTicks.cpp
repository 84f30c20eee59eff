/*
 * Keeps browser and category ticks consistent with each other. A browser's tick spreads to all its
 * categories, and a category's change recomputes its parent's state from all siblings.
 */
#include "internet/BrowserTicks.h"

#include <algorithm>

void BrowserTicks::toggle(BrowserRow& row) {
    // A half tick (2) is not 1, so it also becomes 1: one click on a half-ticked browser ticks
    // everything.
    row.isSelect = row.isSelect == 1 ? 0 : 1;
    if (row.parObj != nullptr) {
        row.parObj->isSelect = stateOf(*row.parObj);
        return;
    }
    // Reached only for a browser: its new 0 or 1 goes to every category, so no half state survives
    // here.
    for (const auto& category : row.chrArr) {
        category->isSelect = row.isSelect;
    }
}

bool BrowserTicks::anyTicked(const BrowserRows& browsers) {
    return std::any_of(browsers.begin(), browsers.end(),
                       [](const auto& browser) { return browser->isSelect != 0; });
}

int BrowserTicks::stateOf(const BrowserRow& browser) {
    const auto ticked = std::count_if(browser.chrArr.begin(), browser.chrArr.end(),
                                      [](const auto& category) { return category->isSelect == 1; });
    if (ticked == 0) {
        return 0;
    }
    // Example: 2 of 3 categories ticked gives 2, all 3 give 1. A browser with no categories counts
    // 0 ticked and gives 0.
    return ticked == static_cast<long>(browser.chrArr.size()) ? 1 : 2;
}
