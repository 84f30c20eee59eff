#include "internet/BrowserDatabase.h"

#include "common/Log.h"

#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kOpenFailed = "打开数据库失败！";
// A busy database (a browser still writing) is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 1000;
// Firefox's download visits.
constexpr const char* kDownloadVisit = "visit_type = 7";

// The rows one delete of a clean takes: all of a table, or those the condition picks.
struct Step {
    std::string table;
    std::string where{};
    // A table some versions of the browser do not have; where it is missing there is nothing
    // to delete.
    bool optional = false;
};

// A statement run after the deletes, so the rows that stay agree with them.
struct Update {
    std::string statement;
    bool optional = false; // names a column some versions do not have
};

// A clean: the count of its items, its deletes in order, then its updates.
struct Purge {
    std::string items;
    std::vector<Step> steps;
    std::vector<Update> updates{};
    // A places.sqlite the statements read as "places"; it is opened as the database is.
    std::filesystem::path places{};
};

// A Firefox page that something other than history needs: a bookmark, a keyword or an
// annotation. Folders are bookmarks without a page, so NULLs are left out of each list (one
// NULL would make every "not in" unknown and keep every page). schema names where the
// tables lie when they are not the main database's.
std::string unneededPlace(const std::string& schema = {}) {
    const auto notIn = [&schema](const std::string& column, const char* table) {
        return "id not in (select " + column + " from " + schema + table + " where " + column +
               " is not null)";
    };
    return notIn("fk", "moz_bookmarks") + " and " + notIn("place_id", "moz_keywords") + " and " +
           notIn("place_id", "moz_annos");
}

std::string downloadAnnos() {
    return "anno_attribute_id in (select id from moz_anno_attributes where name like "
           "'downloads/%')";
}

// The pages' origins, the rows newer versions keep beside pages and visits, once nothing
// refers to them any more.
std::vector<Step> firefoxOrphans() {
    return {{"moz_places_extra", "place_id not in (select id from moz_places)", true},
            {"moz_origins",
             "id not in (select origin_id from moz_places where origin_id is not null)", true}};
}

Purge chromeHistory() {
    // Every url goes, so every visit, segment and search term of one goes with it.
    return {"select count(*) from urls",
            {{"visits"},
             {"visit_source", {}, true},
             {"content_annotations", {}, true},
             {"context_annotations", {}, true},
             {"visited_links", {}, true},
             {"urls"},
             {"segment_usage", {}, true},
             {"segments", {}, true},
             {"keyword_search_terms", {}, true}}};
}

Purge chromeDownloads() {
    return {"select count(*) from downloads",
            {{"downloads"}, {"downloads_url_chains", {}, true}, {"downloads_slices", {}, true}}};
}

Purge chromeSearches() {
    return {"select count(*) from keyword_search_terms", {{"keyword_search_terms"}}};
}

Purge firefoxHistory() {
    Purge purge{"select count(*) from moz_places where id in (select place_id from "
                "moz_historyvisits) or (" +
                    unneededPlace() + ")",
                {{"moz_places_metadata", {}, true},
                 {"moz_places_metadata_search_queries", {}, true},
                 {"moz_historyvisits_extra", {}, true},
                 {"moz_historyvisits"},
                 {"moz_inputhistory", {}, true},
                 {"moz_places", unneededPlace()}},
                // The pages that stay show as never visited; the browser works their ranking
                // out again (-1, or the flag of the versions that have it).
                {{"update moz_places set visit_count = 0, last_visit_date = null, typed = 0, "
                  "frecency = -1"},
                 {"update moz_places set recalc_frecency = 1", true},
                 {"update moz_places set recalc_alt_frecency = 1", true}}};
    for (Step& orphans : firefoxOrphans()) {
        purge.steps.push_back(std::move(orphans));
    }
    return purge;
}

Purge firefoxDownloads() {
    Purge purge{"select count(distinct place_id) from moz_annos where " + downloadAnnos(),
                {{"moz_annos", downloadAnnos()},
                 {"moz_historyvisits", kDownloadVisit},
                 {"moz_places",
                  unneededPlace() + " and id not in (select place_id from moz_historyvisits)"}}};
    for (Step& orphans : firefoxOrphans()) {
        purge.steps.push_back(std::move(orphans));
    }
    return purge;
}

Purge firefoxSearches() {
    // Firefox's counterpart of the Chrome family's keyword_search_terms: the search bar's
    // rows of its form history. Its moz_keywords holds the keywords the user gave bookmarks.
    const std::string searches = "fieldname = 'searchbar-history'";
    return {"select count(*) from moz_formhistory where " + searches,
            {{"moz_formhistory", searches}}};
}

// A web address's origin with its closing slash ("https://example.org/"), as SQL.
std::string originOf(const std::string& column) {
    const std::string address = "(" + column + " || '/')";
    const std::string scheme = "instr(" + address + ", '://')";
    return "substr(" + address + ", 1, " + scheme + " + 2 + instr(substr(" + address + ", " +
           scheme + " + 3), '/'))";
}

// The favicons.sqlite of a Firefox profile, with its places.sqlite attached: the pages whose
// address no kept place has, their links to icons, and the icons no kept page shows. kept
// answers the kept places' addresses as "url". A root icon (the origin's /favicon.ico) may
// show without a link, so it stays while a kept place shares its origin; once none does, its
// address alone still tells the site was visited, and the browser fetches it again anyway.
Purge firefoxIcons(const std::filesystem::path& places, const std::string& kept) {
    const std::string keptPages =
        "select id from moz_pages_w_icons where page_url in (" + kept + ")";
    const std::string unusedIcons =
        "id not in (select icon_id from moz_icons_to_pages where page_id in (" + keptPages +
        ")) and (root = 0 or " + originOf("icon_url") + " not in (select " + originOf("url") +
        " from (" + kept + ")))";
    return {"select count(*) from moz_icons where " + unusedIcons,
            {{"moz_pages_w_icons", "page_url not in (" + kept + ")"},
             {"moz_icons_to_pages", "page_id not in (" + keptPages + ")"},
             {"moz_icons", unusedIcons}},
            {},
            places};
}

// Measured before the history clean: the places it will keep.
Purge firefoxIconsToClean(const std::filesystem::path& places) {
    return firefoxIcons(places,
                        "select url from places.moz_places where url is not null and not (" +
                            unneededPlace("places.") + ")");
}

// Cleaned after it: the places left.
Purge firefoxIconsLeft(const std::filesystem::path& places) {
    return firefoxIcons(places, "select url from places.moz_places where url is not null");
}

Purge safariHistory() {
    return {"select count(*) from history_items", {{"history_visits"}, {"history_items"}}};
}

// Read-write without create: a missing file must stay missing, never become an empty database.
sqlite3* openExisting(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// The database with the places.sqlite its purge reads attached, or null when either fails.
sqlite3* openFor(const std::filesystem::path& path, const Purge& purge) {
    sqlite3* db = openExisting(path);
    if (db == nullptr || purge.places.empty()) {
        return db;
    }
    // An attached file is opened with the database's flags: never created, never a link.
    sqlite3_stmt* attach = nullptr;
    const bool attached =
        sqlite3_prepare_v2(db, "attach database ? as places", -1, &attach, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(attach, 1, purge.places.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(attach) == SQLITE_DONE;
    sqlite3_finalize(attach);
    if (!attached) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// "TABLE" or "TABLE where CONDITION", quoted for a statement.
std::string rowsOf(const Step& step) {
    std::string rows = "\"" + step.table + "\"";
    if (!step.where.empty()) {
        rows += " where ";
        rows += step.where;
    }
    return rows;
}

// Runs one statement that answers no row. An optional one that does not fit this version's
// schema (no such table or column) is skipped: it was never prepared, so it changed nothing.
bool run(sqlite3* db, const std::string& statement, bool optional = false) {
    sqlite3_stmt* prepared = nullptr;
    const int prepare = sqlite3_prepare_v2(db, statement.c_str(), -1, &prepared, nullptr);
    const bool done = prepare == SQLITE_OK ? sqlite3_step(prepared) == SQLITE_DONE
                                           : optional && prepare == SQLITE_ERROR;
    sqlite3_finalize(prepared);
    return done;
}

// The first column of the only row a query answers, or nothing when it fails.
bool number(sqlite3* db, const std::string& query, std::int64_t& value) {
    sqlite3_stmt* prepared = nullptr;
    bool answered = false;
    if (sqlite3_prepare_v2(db, query.c_str(), -1, &prepared, nullptr) == SQLITE_OK &&
        sqlite3_step(prepared) == SQLITE_ROW) {
        value = sqlite3_column_int64(prepared, 0);
        answered = true;
    }
    sqlite3_finalize(prepared);
    return answered;
}

// The stored length of a table's row as an SQL expression: the bytes of each value (numbers
// as their text); empty when the database has no such table.
std::string rowLength(sqlite3* db, const std::string& table) {
    sqlite3_stmt* columns = nullptr;
    std::string sum;
    if (sqlite3_prepare_v2(db, "select name from pragma_table_info(?)", -1, &columns, nullptr) ==
        SQLITE_OK) {
        sqlite3_bind_text(columns, 1, table.c_str(), -1, SQLITE_STATIC);
        while (sqlite3_step(columns) == SQLITE_ROW) {
            sum += sum.empty() ? "coalesce(length(cast(\"" : " + coalesce(length(cast(\"";
            for (const char* c = reinterpret_cast<const char*>(sqlite3_column_text(columns, 0));
                 *c != '\0'; ++c) {
                sum += *c == '"' ? "\"\"" : std::string_view(c, 1);
            }
            sum += "\" as blob)), 0)";
        }
    }
    sqlite3_finalize(columns);
    return sum;
}

// The query adding up an expression over the rows a step deletes.
std::string sumOf(const std::string& expression, const Step& step) {
    std::string query = "select coalesce(sum(" + expression + "), 0) from ";
    query += rowsOf(step);
    return query;
}

BrowserDatabase::Found measure(const std::filesystem::path& path, const Purge& purge,
                               bool logOpenFailure = true) {
    sqlite3* db = openFor(path, purge);
    if (db == nullptr) {
        if (logOpenFailure) {
            Log::write("%s", kOpenFailed);
        }
        return {};
    }
    BrowserDatabase::Found found;
    std::int64_t items = 0;
    // One read transaction: a locked database is waited for once, not at every query.
    if (run(db, "begin") && number(db, purge.items, items)) {
        found.items = static_cast<std::int32_t>(items);
        Log::write("------%d", found.items);
        for (const Step& step : purge.steps) {
            const std::string length = rowLength(db, step.table);
            std::int64_t bytes = 0;
            if (!length.empty() && number(db, sumOf(length, step), bytes)) {
                found.bytes += static_cast<std::uint64_t>(bytes);
            }
        }
    }
    run(db, "rollback");
    sqlite3_close(db);
    return found;
}

bool clean(const std::filesystem::path& path, const Purge& purge) {
    sqlite3* db = openFor(path, purge);
    if (db == nullptr) {
        Log::write("%s", kOpenFailed);
        return false;
    }
    bool done = run(db, "begin immediate");
    for (auto step = purge.steps.begin(); done && step != purge.steps.end(); ++step) {
        done = run(db, "delete from " + rowsOf(*step), step->optional);
    }
    for (auto update = purge.updates.begin(); done && update != purge.updates.end(); ++update) {
        done = run(db, update->statement, update->optional);
    }
    done = done && run(db, "commit");
    if (!done) {
        Log::write("delete time error: %s", sqlite3_errmsg(db));
        if (sqlite3_get_autocommit(db) == 0) {
            run(db, "rollback");
        }
    }
    sqlite3_close(db);
    return done;
}

} // namespace

BrowserDatabase& BrowserDatabase::instance() {
    static BrowserDatabase shared;
    return shared;
}

BrowserDatabase::Found
BrowserDatabase::getGoogleHistoryItems(const std::filesystem::path& path) const {
    return measure(path, chromeHistory());
}

BrowserDatabase::Found
BrowserDatabase::getGoogleDownloadItems(const std::filesystem::path& path) const {
    return measure(path, chromeDownloads());
}

BrowserDatabase::Found
BrowserDatabase::getGooglePasswordItems(const std::filesystem::path& path) const {
    return measure(path, chromeSearches());
}

BrowserDatabase::Found
BrowserDatabase::getOperaHistoryItems(const std::filesystem::path& path) const {
    return measure(path, chromeHistory());
}

BrowserDatabase::Found
BrowserDatabase::getOperaDownloadItems(const std::filesystem::path& path) const {
    return measure(path, chromeDownloads());
}

BrowserDatabase::Found
BrowserDatabase::getOperaPasswordItems(const std::filesystem::path& path) const {
    return measure(path, chromeSearches(), false);
}

BrowserDatabase::Found
BrowserDatabase::getFirefoxHistoryItems(const std::filesystem::path& path) const {
    return measure(path, firefoxHistory());
}

BrowserDatabase::Found
BrowserDatabase::getFirefoxDownloadItems(const std::filesystem::path& path) const {
    return measure(path, firefoxDownloads());
}

BrowserDatabase::Found
BrowserDatabase::getFirefoxPasswordItems(const std::filesystem::path& path) const {
    return measure(path, firefoxSearches());
}

BrowserDatabase::Found
BrowserDatabase::getFirefoxIconItems(const std::filesystem::path& favicons,
                                     const std::filesystem::path& places) const {
    return measure(favicons, firefoxIconsToClean(places));
}

BrowserDatabase::Found
BrowserDatabase::getSafariBrowsingHistoryItems(const std::filesystem::path& path) const {
    return measure(path, safariHistory());
}

bool BrowserDatabase::toDeleteHistoryWith(const std::filesystem::path& path) const {
    return clean(path, chromeHistory());
}

bool BrowserDatabase::toDeleteDownloadWith(const std::filesystem::path& path) const {
    return clean(path, chromeDownloads());
}

bool BrowserDatabase::toDeletePasswordWith(const std::filesystem::path& path) const {
    return clean(path, chromeSearches());
}

bool BrowserDatabase::operaDeleteHistoryWith(const std::filesystem::path& path) const {
    return clean(path, chromeHistory());
}

bool BrowserDatabase::operaDeleteDownloadWith(const std::filesystem::path& path) const {
    return clean(path, chromeDownloads());
}

bool BrowserDatabase::operaDeletePasswordWith(const std::filesystem::path& path) const {
    return clean(path, chromeSearches());
}

bool BrowserDatabase::firefoxDeleteHistoryWith(const std::filesystem::path& path) const {
    return clean(path, firefoxHistory());
}

bool BrowserDatabase::firefoxDeleteIconsWith(const std::filesystem::path& favicons,
                                             const std::filesystem::path& places) const {
    return clean(favicons, firefoxIconsLeft(places));
}

bool BrowserDatabase::firefoxDeleteDownloadWith(const std::filesystem::path& path) const {
    return clean(path, firefoxDownloads());
}

bool BrowserDatabase::firefoxDeletePasswordWith(const std::filesystem::path& path) const {
    return clean(path, firefoxSearches());
}

bool BrowserDatabase::safariDeleteHistoryWith(const std::filesystem::path& path) const {
    return clean(path, safariHistory());
}
