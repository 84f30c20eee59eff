/*
 * Tests the counting and emptying methods of the shared ToGetDB instance against SQLite files that
 * SqliteFixture builds inside a TempTree. Each test writes a database, calls one counter or
 * deleter through db(), then reads the tables back with SqliteFixture::number to see which rows
 * remain. Table-driven cases hold pointers to const member functions, so one loop covers every
 * browser variant. Missing, non-database, truncated, linked and locked files must give a count of
 * 0 and a false result, and neither the file nor its link target may change.
 */
#include "internet/ToGetDB.h"

#include "internet/SqliteFixture.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every call goes through the one instance that returnToGetDB returns. Because the reference is
// const, only const members can be called, and every member pointer in the case tables is declared
// const for that reason.
const ToGetDB& db() {
    return ToGetDB::returnToGetDB();
}

// Counts rows by appending the table text to a select. The text may carry a trailing where clause,
// so rows(db, "moz_formhistory where fieldname = 'searchbar-history'") counts only the matching
// rows.
int rows(const fs::path& database, const std::string& table) {
    return SqliteFixture::number(database, "select count(*) from " + table);
}

// A counting case gives the fixture file to open, the counter to call on it and the count it must
// report; name only labels failures.
struct CountCase {
    const char* name;
    const char* file;
    std::int32_t (ToGetDB::*count)(const fs::path&) const;
    int expected;
};

} // namespace

TEST(ToGetDB, CountsEachTableItsStatementNames) {
    TempTree tree;
    // chromeHistory(5, 3, 2) must give the counts the cases expect: 5 for the url counters, 3 for
    // downloads and 2 for keywords.
    ASSERT_TRUE(SqliteFixture::run(tree.root() / "History", SqliteFixture::chromeHistory(5, 3, 2)));
    ASSERT_TRUE(SqliteFixture::run(tree.root() / "formhistory.sqlite",
                                   SqliteFixture::firefoxFormHistory(4)));
    // The chrome and opera counters read the same History file, so both expect the same layout. A
    // counter aimed at a file without its table reports 0 instead of failing, as the safari and
    // firefox cases on History show.
    const CountCase cases[] = {
        {"chrome urls", "History", &ToGetDB::getGoogleHistoryItems, 5},
        {"chrome downloads", "History", &ToGetDB::getGoogleDownloadItems, 3},
        {"chrome keywords", "History", &ToGetDB::getGooglePasswordItems, 2},
        {"opera urls", "History", &ToGetDB::getOperaHistoryItems, 5},
        {"opera downloads", "History", &ToGetDB::getOperaDownloadItems, 3},
        {"opera keywords", "History", &ToGetDB::getOperaPasswordItems, 2},
        {"safari on a chrome file", "History", &ToGetDB::getSafariBrowsingHistoryItems, 0},
        {"firefox searches, not the other form entries", "formhistory.sqlite",
         &ToGetDB::getFirefoxPasswordItems, 4},
        {"firefox searches on a chrome file", "History", &ToGetDB::getFirefoxPasswordItems, 0},
    };
    for (const CountCase& c : cases) {
        // (db().*c.count) binds the member pointer to the shared instance before calling it, and
        // c.name tags the failing case.
        EXPECT_EQ((db().*c.count)(tree.root() / c.file), c.expected) << c.name;
    }
}

TEST(ToGetDB, SafariCountLogsTheFigure) {
    TempTree tree;
    const fs::path history = tree.root() / "History.db";
    // Both tables end up with 12 rows, so the expected 12 holds whichever of the two tables the
    // counter reads.
    std::string sql = "create table history_items(id integer primary key, url text);"
                      "create table history_visits(id integer primary key, item integer);";
    for (int i = 0; i < 12; ++i) {
        sql += "insert into history_items(url) values('u');insert into history_visits(item) "
               "values(1);";
    }
    ASSERT_TRUE(SqliteFixture::run(history, sql));
    LogCapture log;
    EXPECT_EQ(db().getSafariBrowsingHistoryItems(history), 12);
    // The counter logs its figure after six dashes, so 12 rows give the line ------12.
    EXPECT_TRUE(log.contains("------12"));

    // The Safari deleter must clear both the items and their visits.
    db().safariDeleteHistoryWith(history);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from history_items"), 0);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from history_visits"), 0);
}

// None of these may count anything, log a success, or leave a new database behind.
TEST(ToGetDB, UnusableFilesCountNothingAndAreNeverReplaced) {
    TempTree tree;
    // Neither this path nor its folder exists. The later exists checks prove that opening it
    // created nothing.
    const fs::path missing = tree.root() / "missing/History";
    // The text is exactly 34 bytes, so an unchanged size shows nothing was written over it.
    const fs::path text = tree.write("text/History", "not a database at all, just words\n");
    const fs::path real = tree.root() / "real/History";
    ASSERT_TRUE(SqliteFixture::run(real, SqliteFixture::chromeHistory(40, 0, 0)));
    // A copy cut to its first 2048 bytes keeps the SQLite header but loses pages. It must be
    // refused and must still be 2048 bytes afterwards.
    const fs::path truncated = tree.root() / "truncated/History";
    fs::create_directories(truncated.parent_path());
    fs::copy_file(real, truncated);
    fs::resize_file(truncated, 2048);
    // A link to the real 40-row history. The deleter returning false through the link, and real
    // still holding 40 urls, show the link was not followed.
    const fs::path link = tree.symlink(real.string(), "link/History");

    for (const fs::path& path : {missing, text, truncated, link}) {
        EXPECT_EQ(db().getGoogleHistoryItems(path), 0) << path;
        EXPECT_FALSE(db().toDeleteHistoryWith(path)) << path;
    }
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_EQ(fs::file_size(truncated), 2048u);
    EXPECT_EQ(fs::file_size(text), 34u);
    // The link's target is a real history: emptying through the link would reach outside.
    EXPECT_EQ(SqliteFixture::number(real, "select count(*) from urls"), 40);
}

TEST(ToGetDB, LockedDatabaseCountsNothingAndKeepsItsRows) {
    TempTree tree;
    const fs::path history = tree.root() / "History";
    ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(4, 0, 0)));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(history.c_str(), &holder), SQLITE_OK);
    // An exclusive transaction on a second connection holds the lock during both calls, and both
    // must report failure: 0 rows and false.
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(db().getGoogleHistoryItems(history), 0);
    EXPECT_FALSE(db().toDeleteHistoryWith(history));
    // The rollback and close release the lock so the final count can read the file. The 4 rows
    // must survive.
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from urls"), 4);
}

// emptied and kept name tables, some narrowed by a where clause; a kept one must still hold
// every row it had.
struct DeleteCase {
    const char* name;
    std::string fixture;
    // The deleter under test; its bool result must equal completes.
    bool (ToGetDB::*empty)(const fs::path&) const;
    // Table names, optionally with a where clause, that must hold zero rows afterwards.
    std::vector<const char*> emptied;
    // Tables that must keep exactly the row count measured before the call. Each must start
    // non-empty, or keeping it would prove nothing.
    std::vector<const char*> kept;
    // False where the deleter must report failure, as when its statement finds no table.
    bool completes = true;
};

TEST(ToGetDB, DeletesEmptyOnlyTheirTables) {
    const std::string chrome = SqliteFixture::chromeHistory(3, 2, 2);
    const std::string places = SqliteFixture::firefoxPlaces(7);
    // The two halves of moz_formhistory, split by fieldname, let one case demand that the search
    // half is emptied and the other half is left untouched.
    const char* searches = "moz_formhistory where fieldname = 'searchbar-history'";
    const char* otherForms = "moz_formhistory where fieldname <> 'searchbar-history'";
    const DeleteCase cases[] = {
        {"chrome history",
         chrome,
         &ToGetDB::toDeleteHistoryWith,
         {"urls"},
         {"visits", "downloads", "keyword_search_terms"}},
        {"chrome downloads",
         chrome,
         &ToGetDB::toDeleteDownloadWith,
         {"downloads", "downloads_url_chains"},
         {"urls", "keyword_search_terms"}},
        {"chrome keywords",
         chrome,
         &ToGetDB::toDeletePasswordWith,
         {"keyword_search_terms"},
         {"urls", "downloads"}},
        {"opera history",
         chrome,
         &ToGetDB::operaDeleteHistoryWith,
         {"urls", "visits"},
         {"downloads"}},
        {"opera downloads",
         chrome,
         &ToGetDB::operaDeleteDownloadWith,
         {"downloads", "downloads_url_chains"},
         {"urls"}},
        {"opera keywords",
         chrome,
         &ToGetDB::operaDeletePasswordWith,
         {"keyword_search_terms"},
         {"urls"}},
        {"firefox history",
         places,
         &ToGetDB::firefoxDeleteHistoryWith,
         {"moz_historyvisits"},
         {"moz_places", "moz_bookmarks", "moz_keywords", "moz_annos"}},
        {"firefox downloads",
         places,
         &ToGetDB::firefoxDeleteDownloadWith,
         {"moz_annos"},
         {"moz_historyvisits", "moz_bookmarks", "moz_keywords"}},
        {"firefox searches",
         SqliteFixture::firefoxFormHistory(4),
         &ToGetDB::firefoxDeletePasswordWith,
         {searches},
         {otherForms}},
        // Bookmark keywords are no searches: aimed at places.sqlite, the statement finds no
        // table and writes nothing.
        {"firefox searches on places.sqlite",
         places,
         &ToGetDB::firefoxDeletePasswordWith,
         {},
         {"moz_keywords", "moz_bookmarks", "moz_historyvisits"},
         false},
    };
    for (const DeleteCase& c : cases) {
        TempTree tree;
        const fs::path database = tree.root() / "database";
        ASSERT_TRUE(SqliteFixture::run(database, c.fixture)) << c.name;
        // Row counts of the kept tables, in the same order as c.kept, taken before the deleter
        // runs.
        std::vector<int> before;
        for (const char* table : c.kept) {
            before.push_back(rows(database, table));
            EXPECT_GT(before.back(), 0) << c.name << ' ' << table;
        }
        // A fresh TempTree per case means each deleter starts from a full fixture and is not
        // affected by earlier cases.
        EXPECT_EQ((db().*c.empty)(database), c.completes) << c.name;
        for (const char* table : c.emptied) {
            EXPECT_EQ(rows(database, table), 0) << c.name << ' ' << table;
        }
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(rows(database, c.kept[i]), before[i]) << c.name << ' ' << c.kept[i];
        }
        // SqliteFixture::intact must still accept the file after the deleter, whatever result it
        // returned.
        EXPECT_TRUE(SqliteFixture::intact(database)) << c.name;
    }
}

TEST(ToGetDB, MissingChainTableStillEmptiesDownloads) {
    TempTree tree;
    const fs::path history = tree.root() / "History";
    // With the fourth fixture argument false, the deleter returns false and logs a base error but
    // no time error. The downloads table still ends with zero rows, so that failure does not keep
    // the downloads rows.
    ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(1, 3, 0, false)));
    LogCapture log;
    EXPECT_FALSE(db().toDeleteDownloadWith(history));
    EXPECT_TRUE(log.contains("delete base error: "));
    EXPECT_FALSE(log.contains("delete time error: "));
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from downloads"), 0);
    EXPECT_TRUE(SqliteFixture::intact(history));
}
