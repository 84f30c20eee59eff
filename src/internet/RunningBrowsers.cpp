/*
 * Matches running processes to browser rows and ends them. collect walks the process list, skips
 * this program and other users' processes, and tests each process against the rows through
 * belongsTo. Each process is recorded once. doAction then ends the collected pids, and waitForExit
 * polls until they are gone, the limit passes or a stop is requested.
 */
#include "internet/RunningBrowsers.h"

#include "platform/base/ChildProcess.h"
#include "platform/desktop/DesktopCatalogue.h"

#include <algorithm>
#include <csignal>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool isAlive(int pid) {
    // Signal 0 only probes. Success, or EPERM (the process exists but may not be signalled), both
    // mean it is still there.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

} // namespace

std::string RunningBrowsers::Found::message() const {
    std::string list;
    for (const std::string& name : names) {
        // Example: names {"Firefox", "Chromium"} give "Please close Firefox, Chromium to start
        // clean!".
        list += (list.empty() ? "" : ", ") + name;
    }
    return "Please close " + list + " to start clean!";
}

bool RunningBrowsers::belongsTo(const RunningApplications::Process& process,
                                const BrowserRow& browser) {
    // A browser started from a terminal lives in the terminal's scope, so no single sign rules
    // a process out.
    if (RunningApplications::desktopIdFromCgroup(process.cgroup) == browser.desktopId ||
        (!process.launchedEntry.empty() && process.launchedEntry.stem() == browser.desktopId)) {
        return true;
    }
    // The snap name must sit between "/snap." and a dot, so the snap "fire" does not match a
    // "/snap.firefox." cgroup.
    if (!browser.snapName.empty() &&
        process.cgroup.find("/snap." + browser.snapName + ".") != std::string::npos) {
        return true;
    }
    // Without both an executable and a program there is nothing left to compare.
    if (process.executable.empty() || browser.program.empty()) {
        return false;
    }
    const fs::path program = DesktopCatalogue::resolvedProgram(browser.program);
    // A launcher script often starts a binary of its own folder (/opt/google/chrome); a
    // folder many programs share says nothing.
    const std::string folder = program.parent_path().filename().string();
    // Example: a program resolving to /usr/bin/firefox sits in "bin", which counts as shared, so
    // only the full path or the file name can match. A program in /opt/google/chrome lets any
    // executable of that folder match.
    const bool shared = folder == "bin" || folder == "sbin" || folder == "libexec" ||
                        folder == "games" || folder.empty();
    const bool sameFolder = !shared && program.parent_path() == process.executable.parent_path();
    // The file-name test uses the program as the row holds it, before resolving.
    return process.executable == program ||
           process.executable.filename() == fs::path(browser.program).filename() || sameFolder;
}

RunningBrowsers::Found
RunningBrowsers::collect(const BrowserRows& browsers,
                         const std::vector<RunningApplications::Process>& processes,
                         bool tickedOnly) {
    Found found;
    const auto self = static_cast<int>(::getpid());
    const auto user = static_cast<unsigned>(::getuid());
    for (const auto& process : processes) {
        // This program and processes of other users are never reported, even when they match a
        // browser.
        if (process.pid == self || process.uid != user) {
            continue;
        }
        for (const auto& browser : browsers) {
            // With tickedOnly, unticked rows are skipped, so a process is matched only against
            // browsers about to be cleaned.
            if ((tickedOnly && browser->isSelect == 0) || !belongsTo(process, *browser)) {
                continue;
            }
            found.pids.push_back(process.pid);
            if (std::find(found.names.begin(), found.names.end(), browser->name) ==
                found.names.end()) {
                found.names.push_back(browser->name);
            }
            // A process goes to the first row it matches only, so its pid is never listed twice.
            break;
        }
    }
    return found;
}

bool RunningBrowsers::doAction(const std::vector<int>& pids) {
    bool all = true;
    for (const int pid : pids) {
        // terminate comes first so every pid is still tried after a failure. Writing all &&
        // terminate would skip the rest.
        all = ChildProcess::terminate(pid) && all;
    }
    return all;
}

bool RunningBrowsers::waitForExit(const std::vector<int>& pids, std::chrono::milliseconds limit,
                                  const std::stop_token& stop) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // If a stop was requested before the call, this answers false without checking the processes.
    while (!stop.stop_requested()) {
        // An empty pid list counts as all gone on the first pass.
        if (std::none_of(pids.begin(), pids.end(), isAlive)) {
            return true;
        }
        // The deadline is checked after the liveness test, so a zero limit still checks once.
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Polls every 100 ms, so the answer can lag an exit by up to that long.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}
