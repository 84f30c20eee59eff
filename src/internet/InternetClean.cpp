/*
 * Runs the clean one browser at a time. Each ticked category is cleaned through BrowserDataRules
 * with the browser's rules. Every category sharing a database with a cleaned one is then measured
 * again, and the browser's tick is recomputed from its categories.
 */
#include "internet/InternetClean.h"

#include "internet/BrowserCatalogue.h"
#include "internet/BrowserTicks.h"

#include <algorithm>
#include <unistd.h>

namespace {

// A clean can take rows another category of the same database counts (the Chrome family's
// history takes the search terms typed for its urls), so those categories are measured again.
void measureSharers(const BrowserRow& browser, BrowserCatalogue::Rules rules,
                    const std::vector<std::filesystem::path>& cleaned) {
    // A category with no database is never measured again here, even when a sibling was cleaned.
    for (const auto& category : browser.chrArr) {
        if (!category->database.empty() &&
            std::find(cleaned.begin(), cleaned.end(), category->database) != cleaned.end()) {
            BrowserDataRules::measure(*category, rules);
        }
    }
}

} // namespace

bool InternetClean::safariFolderWritable() {
    // access tests with the real user id, so the answer is for the user running this program.
    return ::access(BrowserCatalogue::expand("~/Library/Safari").c_str(), W_OK) == 0;
}

RemovalSummary InternetClean::cleanBrowserFiles(const BrowserRows& browsers,
                                                const BrowserDataRules::Remove& remove,
                                                const Protected& onProtected,
                                                const std::stop_token& stop) {
    RemovalSummary summary;
    for (const auto& browser : browsers) {
        // The stop is checked only between browsers, so a browser already started is finished
        // first.
        if (stop.stop_requested()) {
            summary.setStopped();
            break;
        }
        const auto rules = BrowserCatalogue::rulesFor(browser->key);
        // This test comes before the tick test, so an unwritable Safari folder reports every
        // Safari row, ticked or not.
        if (rules == BrowserCatalogue::Rules::Safari && !safariFolderWritable()) {
            if (onProtected) {
                onProtected(*browser);
            }
            continue;
        }
        if (browser->isSelect == 0) {
            continue;
        }
        std::vector<std::filesystem::path> cleaned;
        for (const auto& category : browser->chrArr) {
            if (category->isSelect != 0) {
                // The database is recorded even when it is empty; measureSharers skips empty
                // paths.
                cleaned.push_back(category->database);
                BrowserDataRules::clean(*category, rules, remove, summary);
            }
        }
        measureSharers(*browser, rules, cleaned);
        // A category the clean left ticked keeps its browser at 1 or 2.
        browser->isSelect = BrowserTicks::stateOf(*browser);
    }
    return summary;
}
