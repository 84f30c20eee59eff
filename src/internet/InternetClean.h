#pragma once

#include "common/RemovalSummary.h"
#include "internet/BrowserDataRules.h"
#include "internet/BrowserRow.h"

#include <functional>
#include <stop_token>

// The clean of the Internet Cleaner: every ticked category of every ticked browser, in list
// order. A browser whose categories all went is unticked; one with a category that stayed
// keeps that category ticked, and the summary names what stayed. Runs on a worker thread;
// nobody else touches the rows meanwhile.
class InternetClean {
public:
    // Called for a Safari row whose data folder is not writable (it is skipped, ticks kept).
    using Protected = std::function<void(const BrowserRow& browser)>;

    static constexpr RemovalSummary::Wording kEndWording{"Cleaning completed",
                                                         "Cleaning incomplete", "item", "items"};

    static RemovalSummary cleanBrowserFiles(const BrowserRows& browsers,
                                            const BrowserDataRules::Remove& remove,
                                            const Protected& onProtected = {},
                                            const std::stop_token& stop = {});
    // Safari's data folder, which the clean must be able to write.
    static bool safariFolderWritable();
};
