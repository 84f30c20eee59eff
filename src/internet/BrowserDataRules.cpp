#include "internet/BrowserDataRules.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "internet/BrowserDatabase.h"
#include "internet/FirefoxProfile.h"
#include "platform/base/Domains.h"
#include "platform/base/SortedEntries.h"
#include "platform/removal/SafeTreeRemover.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

using Rules = BrowserCatalogue::Rules;
using Count = BrowserDatabase::Found (BrowserDatabase::*)(const fs::path&) const;
using Empty = bool (BrowserDatabase::*)(const fs::path&) const;

// SQLite's companions of a database file; a database deleted without them could be rebuilt
// wrongly from a stale journal.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// What a category does: measure and delete files, or count and clean rows of a database.
struct Plan {
    std::vector<fs::path> files{}; // measured, deleted when deleteFiles
    fs::path entriesFolder{};      // its entries whose names contain entriesWord
    std::string entriesWord{};
    bool deleteFiles = true;
    fs::path database{};   // its rows counted and cleaned
    Count count = nullptr; // what a clean of the database would take
    Empty empty = nullptr;
    fs::path extraItem{}; // Safari: a property list that counts as one more item
    bool cleans = false;  // false: the browser has no such data; nothing is shown or cleaned
    fs::path profile{};   // Firefox: the profile every file must share a mount with
    fs::path icons{};     // Firefox: favicons.sqlite, whose pages go with database's
};

Plan chromePlan(const std::string& name, const fs::path& path, Count history, Count downloads,
                Count keywords, Empty emptyHistory, Empty emptyDownloads, Empty emptyKeywords) {
    if (name == "Session") {
        return {.entriesFolder = path, .entriesWord = "Session", .cleans = true};
    }
    const auto database = [&](Count count, Empty empty) {
        return Plan{
            .deleteFiles = false, .database = path, .count = count, .empty = empty, .cleans = true};
    };
    if (name == "Save Password") {
        return database(keywords, emptyKeywords);
    }
    if (name == "Download History") {
        return database(downloads, emptyDownloads);
    }
    if (name == "Browsing History") {
        return database(history, emptyHistory);
    }
    return {.files = {path}, .cleans = true};
}

Plan firefoxCategoryPlan(const std::string& name, const fs::path& profile) {
    const auto places = [&](Count count, Empty empty) {
        return Plan{.deleteFiles = false,
                    .database = profile / "places.sqlite",
                    .count = count,
                    .empty = empty,
                    .cleans = true};
    };
    if (name == "Caches") {
        return {.entriesFolder = profile, .entriesWord = "cache", .cleans = true};
    }
    if (name == "Cookies") {
        return {.files = {profile / "cookies.sqlite"}, .cleans = true};
    }
    if (name == "Browsing History") {
        Plan plan = places(&BrowserDatabase::getFirefoxHistoryItems,
                           &BrowserDatabase::firefoxDeleteHistoryWith);
        plan.icons = profile / "favicons.sqlite";
        return plan;
    }
    if (name == "Download History") {
        return places(&BrowserDatabase::getFirefoxDownloadItems,
                      &BrowserDatabase::firefoxDeleteDownloadWith);
    }
    if (name == "Save Password") {
        // Searches typed into the search bar, counted like the Chrome family's keyword
        // searches. The moz_keywords of places.sqlite are keywords given to bookmarks.
        return {.deleteFiles = false,
                .database = profile / "formhistory.sqlite",
                .count = &BrowserDatabase::getFirefoxPasswordItems,
                .empty = &BrowserDatabase::firefoxDeletePasswordWith,
                .cleans = true};
    }
    if (name == "Session") {
        return {.files = {profile / "sessionstore.js", profile / "sessionstore.jsonlz4",
                          profile / "sessionstore-backups"},
                .cleans = true};
    }
    return {.deleteFiles = false};
}

Plan firefoxPlan(const std::string& name, const fs::path& path) {
    const fs::path profile = FirefoxProfile::getDefaultWithPath(path);
    if (profile.empty()) {
        return {.deleteFiles = false};
    }
    Plan plan = firefoxCategoryPlan(name, profile);
    plan.profile = profile;
    return plan;
}

Plan operaPlan(const std::string& name, const fs::path& path) {
    if (name == "Cookies" || name == "Caches") {
        return {.files = {path}, .cleans = true};
    }
    if (name == "Session" || name == "Browsing History" || name == "Download History" ||
        name == "Save Password") {
        return chromePlan(
            name, path, &BrowserDatabase::getOperaHistoryItems,
            &BrowserDatabase::getOperaDownloadItems, &BrowserDatabase::getOperaPasswordItems,
            &BrowserDatabase::operaDeleteHistoryWith, &BrowserDatabase::operaDeleteDownloadWith,
            &BrowserDatabase::operaDeletePasswordWith);
    }
    return {.deleteFiles = false};
}

Plan safariPlan(const std::string& name, const fs::path& path) {
    if (name == "Caches") {
        return {.files = {path / "Metadata", path / "com.apple.Safari"}, .cleans = true};
    }
    if (name == "Browsing History") {
        return {.deleteFiles = false,
                .database = path,
                .count = &BrowserDatabase::getSafariBrowsingHistoryItems,
                .empty = &BrowserDatabase::safariDeleteHistoryWith,
                .extraItem = BrowserCatalogue::expand("~/Library/Safari/RecentlyClosedTabs.plist"),
                .cleans = true};
    }
    return {.files = {path}, .cleans = true};
}

Plan planFor(const BrowserRow& category, Rules rules) {
    switch (rules) {
    case Rules::Chrome:
        return chromePlan(
            category.name, category.path, &BrowserDatabase::getGoogleHistoryItems,
            &BrowserDatabase::getGoogleDownloadItems, &BrowserDatabase::getGooglePasswordItems,
            &BrowserDatabase::toDeleteHistoryWith, &BrowserDatabase::toDeleteDownloadWith,
            &BrowserDatabase::toDeletePasswordWith);
    case Rules::Firefox:
        return firefoxPlan(category.name, category.path);
    case Rules::Opera:
        return operaPlan(category.name, category.path);
    case Rules::Safari:
        return safariPlan(category.name, category.path);
    case Rules::None:
        break;
    }
    return {.deleteFiles = false};
}

bool present(const fs::path& path) {
    std::error_code error;
    return !path.empty() && fs::exists(fs::symlink_status(path, error));
}

void addItem(std::vector<BrowserDataItem>& items, const fs::path& path) {
    if (!present(path)) {
        return;
    }
    Log::write("---%s", path.c_str());
    RemovalExpectation found;
    found.parent = FileIdentity::ofPath(path.parent_path());
    found.item = FileIdentity::ofPath(path);
    items.push_back({path, found, CommUti::sizeOfFileRef(path)});
}

// The files a plan names that exist, each with the database companions it has.
std::vector<BrowserDataItem> itemsOf(const Plan& plan) {
    std::vector<BrowserDataItem> items;
    std::vector<fs::path> paths = plan.files;
    if (!plan.entriesWord.empty() && !plan.entriesFolder.empty()) {
        for (const auto& entry : sortedEntries(plan.entriesFolder)) {
            if (entry.path().filename().string().find(plan.entriesWord) != std::string::npos) {
                paths.push_back(entry.path());
            }
        }
    }
    for (const fs::path& path : paths) {
        addItem(items, path);
        if (plan.deleteFiles) {
            for (const char* suffix : kCompanions) {
                addItem(items, fs::path(path.string() + suffix));
            }
        }
    }
    if (!plan.extraItem.empty()) {
        addItem(items, plan.extraItem);
    }
    return items;
}

// The files a path holds: itself, or everything but folders below it, links not followed.
std::int32_t filesIn(const fs::path& path) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(path, error))) {
        return 1;
    }
    std::int32_t files = 0;
    for (fs::recursive_directory_iterator
             it(path, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
        std::error_code entryError;
        files += it->symlink_status(entryError).type() == fs::file_type::directory ? 0 : 1;
    }
    return files;
}

std::string planText(const Plan& plan, const std::vector<BrowserDataItem>& items) {
    if (!plan.cleans && items.empty()) {
        return {};
    }
    BrowserDatabase::Found found;
    if (plan.count != nullptr) {
        Log::write("---%s", plan.database.c_str());
        found = (BrowserDatabase::instance().*plan.count)(plan.database);
    }
    if (present(plan.icons)) {
        Log::write("---%s", plan.icons.c_str());
        const BrowserDatabase::Found icons =
            BrowserDatabase::instance().getFirefoxIconItems(plan.icons, plan.database);
        found.items += icons.items;
        found.bytes += icons.bytes;
    }
    for (const BrowserDataItem& item : items) {
        found.items += filesIn(item.path);
        found.bytes += item.bytes;
    }
    return BrowserDataRules::measureText(found.items, found.bytes);
}

std::vector<fs::path> targetsOf(const Plan& plan, const std::vector<BrowserDataItem>& items) {
    std::vector<fs::path> targets;
    if (plan.deleteFiles || !plan.extraItem.empty()) {
        for (const BrowserDataItem& item : items) {
            targets.push_back(item.path);
        }
    }
    if (plan.empty != nullptr && present(plan.database)) {
        targets.push_back(plan.database);
    }
    return targets;
}

bool isBelow(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_relative(folder);
    return !folder.empty() && !relative.empty() && *relative.begin() != "." &&
           *relative.begin() != "..";
}

// The folder whose mount the category's files must share: Firefox's profile; else the
// browser's profile for what lies in it, and the folder the catalogue names the data in for
// what lies elsewhere (a cache).
fs::path profileOf(const BrowserRow& category, const Plan& plan) {
    if (!plan.profile.empty()) {
        return plan.profile;
    }
    if (category.parObj != nullptr && isBelow(category.path, category.parObj->profile)) {
        return category.parObj->profile;
    }
    return category.path.parent_path();
}

// Why a target must be left alone for where it lies, or nothing. A file bind-mounted over the
// profile's, a folder on the way mounted from elsewhere or another file system would carry
// the clean out of the profile; what cannot be examined is left alone too, and what is gone
// has nothing left to clean.
std::string placeRefusal(const fs::path& target, const fs::path& profile) {
    if (BrowserDataRules::passesThroughLink(target)) {
        return target.string() + ": a folder on its way is a symbolic link";
    }
    struct statx info {};
    if (::statx(AT_FDCWD, target.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                STATX_INO | STATX_MNT_ID, &info) != 0) {
        return errno == ENOENT ? std::string() : target.string() + ": " + std::strerror(errno);
    }
    const auto folder = FileIdentity::ofPath(profile);
    if (!folder || SafeTreeRemover::isMountPoint(info, folder->mountId, folder->device)) {
        return target.string() + ": on another file system than its profile; left alone";
    }
    return {};
}

std::string busyReason(const fs::path& database) {
    return database.string() + ": the database is busy, damaged or not a browser's";
}

// The icons of the pages a history clean took. A profile without favicons.sqlite has none;
// one that cannot be cleaned stays, named in the summary, and the history clean still counts.
void cleanIcons(const Plan& plan, const fs::path& profile, RemovalSummary& summary) {
    if (!present(plan.icons)) {
        return;
    }
    if (std::string refusal = placeRefusal(plan.icons, profile); !refusal.empty()) {
        summary.addStayed(std::move(refusal), 0);
        return;
    }
    Log::write("---%s", plan.icons.c_str());
    if (!BrowserDatabase::instance().firefoxDeleteIconsWith(plan.icons, plan.database)) {
        summary.addStayed(busyReason(plan.icons), 0);
    }
}

} // namespace

std::string BrowserDataRules::itemCountText(std::int32_t count) {
    return std::to_string(count) + (count == 1 ? " item" : " items");
}

std::string BrowserDataRules::sizeText(std::uint64_t bytes) {
    return CommUti::longlongDiskSize(static_cast<std::int64_t>(bytes));
}

std::string BrowserDataRules::measureText(std::int32_t items, std::uint64_t bytes) {
    if (items == 0 && bytes == 0) {
        return itemCountText(0);
    }
    return itemCountText(items) + " (" + sizeText(bytes) + ")";
}

bool BrowserDataRules::passesThroughLink(const fs::path& path) {
    const fs::path home = Domains::home();
    const auto [homeEnd, pathAt] =
        std::mismatch(home.begin(), home.end(), path.begin(), path.end());
    fs::path folder = homeEnd == home.end() ? home : path.root_path();
    auto part = homeEnd == home.end() ? pathAt : std::next(path.begin());
    const fs::path parent = path.parent_path();
    for (; part != path.end() && folder != parent; ++part) {
        folder /= *part;
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(folder, error))) {
            return true;
        }
    }
    return false;
}

void BrowserDataRules::measure(BrowserRow& category, Rules rules) {
    const Plan plan = planFor(category, rules);
    category.items = itemsOf(plan);
    category.database = plan.empty != nullptr ? plan.database : fs::path();
    category.size = planText(plan, category.items);
}

void BrowserDataRules::clean(BrowserRow& category, Rules rules, const Remove& remove,
                             RemovalSummary& summary) {
    const Plan plan = planFor(category, rules);
    const auto stayed = summary.stayedCount();
    const fs::path profile = profileOf(category, plan);
    for (const fs::path& target : targetsOf(plan, category.items)) {
        if (std::string refusal = placeRefusal(target, profile); !refusal.empty()) {
            summary.addStayed(std::move(refusal), 0);
            category.isSelect = 1;
            return;
        }
    }
    if (plan.empty != nullptr && present(plan.database)) {
        Log::write("---%s", plan.database.c_str());
        if ((BrowserDatabase::instance().*plan.empty)(plan.database)) {
            cleanIcons(plan, profile, summary);
        } else {
            summary.addStayed(busyReason(plan.database), 0);
        }
    }
    if (plan.deleteFiles || !plan.extraItem.empty()) {
        for (const BrowserDataItem& item : category.items) {
            Log::write("---%s", item.path.c_str());
            const RemovalResult result = remove(item.path, item.found);
            summary.addFreed(result.freedBytes);
            if (!result.removed) {
                summary.addStayed(result.reason.empty()
                                      ? item.path.string() + ": " + std::strerror(result.error)
                                      : result.reason,
                                  item.bytes);
            }
        }
    }
    // What is left shows as it is: nothing after a clean that went, what stayed otherwise.
    measure(category, rules);
    category.isSelect = summary.stayedCount() != stayed ? 1 : 0;
}
