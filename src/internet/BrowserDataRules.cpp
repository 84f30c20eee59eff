#include "internet/BrowserDataRules.h"

#include "common/CommUti.h"
#include "common/Log.h"
#include "internet/FirefoxProfile.h"
#include "internet/ToGetDB.h"
#include "platform/Domains.h"
#include "platform/SafeTreeRemover.h"
#include "platform/SortedEntries.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

using Rules = BrowserCatalogue::Rules;
using Count = std::int32_t (ToGetDB::*)(const fs::path&) const;
using Empty = bool (ToGetDB::*)(const fs::path&) const;

constexpr const char* kZeroBytes = "0 byte";
constexpr const char* kZeroItems = "0 Item";
// SQLite's companions of a database file; a database deleted without them could be rebuilt
// wrongly from a stale journal.
constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};

// What a category does: measure and delete files, count and empty a database, or both
// (Firefox shows the database's size and empties its tables).
struct Plan {
    std::vector<fs::path> files{}; // measured, deleted when deleteFiles
    fs::path entriesFolder{};      // its entries whose names contain entriesWord
    std::string entriesWord{};
    bool deleteFiles = true;
    fs::path database{};   // counted or emptied
    Count count = nullptr; // the measure is this count, else the files' size
    Empty empty = nullptr;
    fs::path extraItem{};        // Safari: a property list that counts as one more item
    const char* after = nullptr; // the text after a clean; null: nothing to clean
    fs::path profile{};          // Firefox: the profile every file must share a mount with
};

Plan chromePlan(const std::string& name, const fs::path& path, Count history, Count downloads,
                Count keywords, Empty emptyHistory, Empty emptyDownloads, Empty emptyKeywords) {
    if (name == "Session") {
        return {.entriesFolder = path, .entriesWord = "Session", .after = kZeroBytes};
    }
    const auto database = [&](Count count, Empty empty) {
        return Plan{.deleteFiles = false,
                    .database = path,
                    .count = count,
                    .empty = empty,
                    .after = kZeroItems};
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
    return {.files = {path}, .after = kZeroBytes};
}

Plan firefoxCategoryPlan(const std::string& name, const fs::path& profile) {
    const auto places = [&](Empty empty) {
        return Plan{.files = {profile / "places.sqlite"},
                    .deleteFiles = false,
                    .database = profile / "places.sqlite",
                    .empty = empty,
                    .after = kZeroItems};
    };
    if (name == "Caches") {
        return {.entriesFolder = profile, .entriesWord = "cache", .after = kZeroBytes};
    }
    if (name == "Cookies") {
        return {.files = {profile / "cookies.sqlite"}, .after = kZeroBytes};
    }
    if (name == "Browsing History") {
        return places(&ToGetDB::firefoxDeleteHistoryWith);
    }
    if (name == "Download History") {
        return places(&ToGetDB::firefoxDeleteDownloadWith);
    }
    if (name == "Save Password") {
        // Searches typed into the search bar, counted like the Chrome family's keyword
        // searches. The moz_keywords of places.sqlite are keywords given to bookmarks.
        return {.deleteFiles = false,
                .database = profile / "formhistory.sqlite",
                .count = &ToGetDB::getFirefoxPasswordItems,
                .empty = &ToGetDB::firefoxDeletePasswordWith,
                .after = kZeroItems};
    }
    if (name == "Session") {
        return {.files = {profile / "sessionstore.js", profile / "sessionstore.jsonlz4",
                          profile / "sessionstore-backups"},
                .after = kZeroBytes};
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
        return {.files = {path}, .after = kZeroBytes};
    }
    if (name == "Session" || name == "Browsing History" || name == "Download History" ||
        name == "Save Password") {
        return chromePlan(name, path, &ToGetDB::getOperaHistoryItems,
                          &ToGetDB::getOperaDownloadItems, &ToGetDB::getOperaPasswordItems,
                          &ToGetDB::operaDeleteHistoryWith, &ToGetDB::operaDeleteDownloadWith,
                          &ToGetDB::operaDeletePasswordWith);
    }
    return {.deleteFiles = false};
}

Plan safariPlan(const std::string& name, const fs::path& path) {
    if (name == "Caches") {
        return {.files = {path / "Metadata", path / "com.apple.Safari"}, .after = kZeroBytes};
    }
    if (name == "Browsing History") {
        return {.deleteFiles = false,
                .database = path,
                .count = &ToGetDB::getSafariBrowsingHistoryItems,
                .empty = &ToGetDB::safariDeleteHistoryWith,
                .extraItem = BrowserCatalogue::expand("~/Library/Safari/RecentlyClosedTabs.plist"),
                .after = kZeroItems};
    }
    return {.files = {path}, .after = kZeroBytes};
}

Plan planFor(const BrowerObj& category, Rules rules) {
    switch (rules) {
    case Rules::Chrome:
        return chromePlan(category.name, category.path, &ToGetDB::getGoogleHistoryItems,
                          &ToGetDB::getGoogleDownloadItems, &ToGetDB::getGooglePasswordItems,
                          &ToGetDB::toDeleteHistoryWith, &ToGetDB::toDeleteDownloadWith,
                          &ToGetDB::toDeletePasswordWith);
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

std::string measureText(const Plan& plan, const std::vector<BrowserDataItem>& items) {
    if (plan.count != nullptr) {
        Log::write("---%s", plan.database.c_str());
        const std::int32_t rows = (ToGetDB::returnToGetDB().*plan.count)(plan.database);
        return BrowserDataRules::itemCountText(rows + static_cast<std::int32_t>(items.size()));
    }
    if (plan.after == nullptr && items.empty()) {
        return {};
    }
    std::uint64_t bytes = 0;
    for (const BrowserDataItem& item : items) {
        bytes += item.bytes;
    }
    return CommUti::longlongDiskSize(static_cast<std::int64_t>(bytes));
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
fs::path profileOf(const BrowerObj& category, const Plan& plan) {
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

} // namespace

std::string BrowserDataRules::itemCountText(std::int32_t count) {
    return count == 0 ? std::string(kZeroItems) : std::to_string(count) + " Items";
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

void BrowserDataRules::measure(BrowerObj& category, Rules rules) {
    const Plan plan = planFor(category, rules);
    category.items = itemsOf(plan);
    category.database = plan.empty != nullptr ? plan.database : fs::path();
    category.size = measureText(plan, category.items);
}

void BrowserDataRules::clean(BrowerObj& category, Rules rules, const Remove& remove,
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
        if (!(ToGetDB::returnToGetDB().*plan.empty)(plan.database)) {
            summary.addStayed(
                plan.database.string() + ": the database is busy, damaged or not a browser's", 0);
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
    if (summary.stayedCount() != stayed) {
        measure(category, rules);
        category.isSelect = 1;
        return;
    }
    if (plan.after != nullptr) {
        category.size = plan.after;
        category.items.clear();
    }
    category.isSelect = 0;
}
