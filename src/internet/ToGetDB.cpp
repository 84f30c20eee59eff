/*
 * Each public call opens one database file with openExisting, runs one or two fixed SQL statements
 * through count or empty, and closes the handle before returning. No connection outlives a call,
 * and the shared instance holds no state. A count comes back as 0 when the file cannot be opened,
 * the statement fails or it gives no row. A delete answers false in those cases. Failures are
 * logged.
 */
#include "internet/ToGetDB.h"

#include "common/Log.h"

#include <sqlite3.h>

namespace {

// The line logged when a database cannot be opened.
constexpr const char* kOpenFailed = "打开数据库失败！";
// A busy database (a browser still writing) is waited for this long before a statement fails.
constexpr int kBusyTimeoutMs = 1000;
// Firefox's counterpart of the Chrome family's keyword_search_terms: the search bar's rows of
// its form history. Its moz_keywords holds the keywords the user gave bookmarks instead.
constexpr const char* kCountFirefoxSearches =
    "select count(*) from moz_formhistory where fieldname = 'searchbar-history'";
// Uses the same filter as kCountFirefoxSearches, so the clean takes exactly the rows the count
// showed.
constexpr const char* kDeleteFirefoxSearches =
    "delete from moz_formhistory where fieldname = 'searchbar-history'";

// Read-write without create: a missing file must stay missing, never become an empty database.
sqlite3* openExisting(const std::filesystem::path& path) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOFOLLOW makes the open fail when the path is a symbolic link. Leaving out
    // SQLITE_OPEN_CREATE makes a missing file an error.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here. Closing
        // a null handle does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // The timeout is set per connection: on a locked database each statement retries for up to one
    // second, then fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

// Runs one statement that answers no row; the error line is logged when it does not complete.
bool runStatement(sqlite3* db, const char* statement, const char* errorLine) {
    sqlite3_stmt* prepared = nullptr;
    bool done = false;
    if (sqlite3_prepare_v2(db, statement, -1, &prepared, nullptr) == SQLITE_OK) {
        // Only SQLITE_DONE counts as done. A statement that returned a row would count as failed.
        done = sqlite3_step(prepared) == SQLITE_DONE;
    }
    // Finalizing a null statement does nothing, so this also runs after a failed prepare.
    sqlite3_finalize(prepared);
    if (!done) {
        Log::write(errorLine, "");
    }
    return done;
}

} // namespace

// A function-local static built on first use. Its methods read no member state, so every caller
// shares it freely.
ToGetDB& ToGetDB::returnToGetDB() {
    static ToGetDB shared;
    return shared;
}

std::int32_t ToGetDB::count(const std::filesystem::path& path, const char* statement,
                            bool logOpenFailure) {
    // Each count opens and closes its own connection, so two counts on one file never share a
    // transaction.
    sqlite3* db = openExisting(path);
    if (db == nullptr) {
        if (logOpenFailure) {
            Log::write("%s", kOpenFailed);
        }
        return 0;
    }
    std::int32_t rows = 0;
    sqlite3_stmt* prepared = nullptr;
    // Step runs only after a successful prepare, and only the first column of the first row is
    // read.
    if (sqlite3_prepare_v2(db, statement, -1, &prepared, nullptr) == SQLITE_OK &&
        sqlite3_step(prepared) == SQLITE_ROW) {
        rows = sqlite3_column_int(prepared, 0);
        Log::write("------%d", rows);
    }
    sqlite3_finalize(prepared);
    sqlite3_close(db);
    // A missing file, a file locked past the timeout and a table that does not exist all give 0,
    // the same as an empty table.
    return rows;
}

bool ToGetDB::empty(const std::filesystem::path& path, const char* first, const char* second) {
    sqlite3* db = openExisting(path);
    if (db == nullptr) {
        Log::write("%s", kOpenFailed);
        return false;
    }
    // The second statement runs even when the first failed. The answer is true only when both
    // complete. Example: first fails, second succeeds gives false and one log line.
    bool done = runStatement(db, first, "delete time error: %s");
    if (second != nullptr) {
        done = runStatement(db, second, "delete base error: %s") && done;
    }
    sqlite3_close(db);
    return done;
}

std::int32_t ToGetDB::getGoogleHistoryItems(const std::filesystem::path& path) const {
    return count(path, "select count(*) from urls");
}

std::int32_t ToGetDB::getGoogleDownloadItems(const std::filesystem::path& path) const {
    return count(path, "select count(*) from downloads");
}

std::int32_t ToGetDB::getGooglePasswordItems(const std::filesystem::path& path) const {
    return count(path, "select count(*) from keyword_search_terms");
}

std::int32_t ToGetDB::getOperaHistoryItems(const std::filesystem::path& path) const {
    return count(path, "select count(*) from urls");
}

std::int32_t ToGetDB::getOperaDownloadItems(const std::filesystem::path& path) const {
    return count(path, "select count(*) from downloads");
}

std::int32_t ToGetDB::getOperaPasswordItems(const std::filesystem::path& path) const {
    // Only this count passes false, so a missing Opera database leaves no log line here.
    return count(path, "select count(*) from keyword_search_terms", false);
}

std::int32_t ToGetDB::getFirefoxPasswordItems(const std::filesystem::path& path) const {
    return count(path, kCountFirefoxSearches);
}

std::int32_t ToGetDB::getSafariBrowsingHistoryItems(const std::filesystem::path& path) const {
    return count(path, "select count(*) from history_items");
}

bool ToGetDB::toDeleteHistoryWith(const std::filesystem::path& path) const {
    return empty(path, "delete from urls");
}

bool ToGetDB::toDeleteDownloadWith(const std::filesystem::path& path) const {
    // Both download tables are emptied on one connection; the second statement still runs if the
    // first fails.
    return empty(path, "delete from downloads", "delete from downloads_url_chains");
}

bool ToGetDB::toDeletePasswordWith(const std::filesystem::path& path) const {
    return empty(path, "delete from keyword_search_terms");
}

bool ToGetDB::operaDeleteHistoryWith(const std::filesystem::path& path) const {
    return empty(path, "delete from urls", "delete from visits");
}

bool ToGetDB::operaDeleteDownloadWith(const std::filesystem::path& path) const {
    return empty(path, "delete from downloads", "delete from downloads_url_chains");
}

bool ToGetDB::operaDeletePasswordWith(const std::filesystem::path& path) const {
    return empty(path, "delete from keyword_search_terms");
}

bool ToGetDB::firefoxDeleteHistoryWith(const std::filesystem::path& path) const {
    return empty(path, "delete from moz_historyvisits");
}

bool ToGetDB::firefoxDeleteDownloadWith(const std::filesystem::path& path) const {
    return empty(path, "delete from moz_annos");
}

bool ToGetDB::firefoxDeletePasswordWith(const std::filesystem::path& path) const {
    return empty(path, kDeleteFirefoxSearches);
}

bool ToGetDB::safariDeleteHistoryWith(const std::filesystem::path& path) const {
    return empty(path, "delete from history_items", "delete from history_visits");
}
