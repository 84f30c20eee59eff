#pragma once

#include "internet/BrowserRow.h"
#include "platform/apps/RunningApplications.h"

#include <chrono>
#include <stop_token>
#include <string>
#include <vector>

// The user's running browsers, told apart by their systemd scope, the desktop entry their
// launcher named, their snap, or their executable; and ending them before their data is
// read or changed.
class RunningBrowsers {
public:
    struct Found {
        std::vector<std::string> names; // each browser once, in the order of its first process
        std::vector<int> pids;
        bool empty() const { return pids.empty(); }
        // "Please close NAME,NAME to start clean!" (a name often says "Browser" itself)
        std::string message() const;
    };

    // The processes of the current user that belong to the rows (the ticked ones only when
    // tickedOnly), this program excepted.
    static Found collect(const BrowserRows& browsers,
                         const std::vector<RunningApplications::Process>& processes,
                         bool tickedOnly);
    static bool belongsTo(const RunningApplications::Process& process, const BrowserRow& browser);

    // Runs "/bin/kill PID" for each; true when every kill ran and succeeded.
    static bool doAction(const std::vector<int>& pids);
    // Waits, up to limit, for the processes to be gone; true when they are.
    static bool waitForExit(const std::vector<int>& pids, std::chrono::milliseconds limit,
                            const std::stop_token& stop = {});
};
