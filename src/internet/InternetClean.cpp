#include "internet/InternetClean.h"

#include "internet/BrowserCatalogue.h"
#include "internet/BrowserTicks.h"

#include <unistd.h>

bool InternetClean::safariFolderWritable() {
    return ::access(BrowserCatalogue::expand("~/Library/Safari").c_str(), W_OK) == 0;
}

RemovalSummary InternetClean::cleanBrowerFiles(const BrowserRows& browsers,
                                               const BrowserDataRules::Remove& remove,
                                               const Protected& onProtected, std::stop_token stop) {
    RemovalSummary summary;
    for (const auto& browser : browsers) {
        if (stop.stop_requested()) {
            summary.setStopped();
            break;
        }
        const auto rules = BrowserCatalogue::rulesFor(browser->key);
        if (rules == BrowserCatalogue::Rules::Safari && !safariFolderWritable()) {
            if (onProtected) {
                onProtected(*browser);
            }
            continue;
        }
        if (browser->isSelect == 0) {
            continue;
        }
        for (const auto& category : browser->chrArr) {
            if (category->isSelect != 0) {
                BrowserDataRules::clean(*category, rules, remove, summary);
            }
        }
        browser->isSelect = BrowserTicks::stateOf(*browser);
    }
    return summary;
}
