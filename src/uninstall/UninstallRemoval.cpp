/*
 * Removes ticked entries one by one and sums what was freed and what stayed. withoutRepeats drops
 * later duplicates of a path. run then sends each remaining entry either to the platform
 * uninstaller or to the removal executor, and reports every outcome through the progress callback.
 * It releases the executor's authorization whether it stops early or finishes.
 */
#include "uninstall/UninstallRemoval.h"

#include "common/RemovalExecutor.h"
#include "platform/apps/AppUninstaller.h"
#include "platform/base/PlatformServices.h"

#include <set>

namespace {

// An entry goes to its owner only when it is the item's own entry and the owner is a packaging
// system. AppImages, unowned entries and related entries are removed as files.
bool ownerRemovesIt(const AppItem& entry) {
    const auto kind = entry.owner.kind;
    return entry.kind != AppItem::Kind::RelatedEntry && kind != PackageOwner::Kind::AppImage &&
           kind != PackageOwner::Kind::None;
}

RemovalResult removeOwnEntry(const AppItem& entry) {
    AppUninstaller* uninstaller = PlatformServices::current().appUninstaller;
    // Without an uninstaller the entry counts as not removed, with a readable reason. Bytes are
    // credited only on success.
    const AppUninstaller::Outcome outcome =
        uninstaller != nullptr ? uninstaller->uninstall(entry.owner)
                               : AppUninstaller::Outcome{false, "no package manager is available"};
    RemovalResult result;
    result.removed = outcome.removed;
    result.reason = outcome.message;
    result.freedBytes = outcome.removed ? entry.bytes : 0;
    return result;
}

} // namespace

std::vector<UninstallRemoval::Entries>
UninstallRemoval::withoutRepeats(const std::vector<Entries>& ticked) {
    std::set<std::string> seen;
    std::vector<Entries> lists;
    for (const auto& list : ticked) {
        Entries kept;
        for (const auto& entry : list) {
            // The seen set spans all lists, so a path ticked under two items is kept only under
            // the first. Each input list still yields one output list, possibly empty, so
            // positions line up.
            if (seen.insert(entry->filePath).second) {
                kept.push_back(entry);
            }
        }
        lists.push_back(std::move(kept));
    }
    return lists;
}

UninstallRemoval::Report UninstallRemoval::run(const std::vector<Entries>& ticked,
                                               const Progress& progress, FileRemover& remover,
                                               const std::stop_token& stop) {
    RemovalExecutor executor(remover);
    return run(ticked, progress, executor, stop);
}

UninstallRemoval::Report UninstallRemoval::run(const std::vector<Entries>& ticked,
                                               const Progress& progress, RemovalExecutor& executor,
                                               const std::stop_token& stop) {
    const auto lists = withoutRepeats(ticked);
    // The total is counted after repeats are dropped, so done reaches all on the last entry.
    int all = 0;
    for (const auto& list : lists) {
        all += static_cast<int>(list.size());
    }
    Report report;
    int done = 0;
    for (const auto& list : lists) {
        // Reset for each item, so a refusal keeps only the rest of that item's entries.
        std::string refusal;
        for (const auto& entry : list) {
            // A stop ends the run at once with the figures so far; the remaining entries get no
            // progress call.
            if (stop.stop_requested()) {
                executor.freeAuthorization();
                return report;
            }
            RemovalResult result;
            if (!refusal.empty()) {
                result.reason = "kept, as " + refusal;
            } else if (ownerRemovesIt(*entry)) {
                result = removeOwnEntry(*entry);
                if (!result.removed) {
                    refusal = entry->name + " was not uninstalled";
                }
            } else {
                result = executor.removeItem(*entry);
            }
            if (result.removed) {
                report.freedBytes += result.freedBytes;
            } else {
                report.failures.push_back({entry->filePath, result.reason});
            }
            if (progress) {
                progress(*entry, result, ++done, all);
            }
        }
    }
    // Administrator rights last only as long as the removal.
    executor.freeAuthorization();
    return report;
}
