/*
 * Exercises BrowserDatabase, the singleton that counts, measures and empties history, download and
 * search rows in Chrome, Opera, Safari and Firefox SQLite files. Each test runs against databases
 * built fresh by SqliteFixture inside a TempTree. Most tests are tables of cases holding pointers
 * to member functions, so one loop calls each method through db() and names the failing case.
 * Deletion cases record the row counts of the tables that must survive before the call and compare
 * them after it, then check integrity and an unchanged schema. Other tests feed unusable inputs:
 * missing, plain-text, truncated, symlinked and exclusively locked files, and a favicons.sqlite
 * whose cleaning depends on the places.sqlite beside it.
 */
#include "internet/BrowserDatabase.h"

#include "internet/SqliteFixture.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Every call below goes through a const reference to the one shared instance, so only const
// members can be reached.
const BrowserDatabase& db() {
    return BrowserDatabase::instance();
}

// The table argument is pasted straight after "from", so it may carry a where clause; "moz_places
// where id = 2" counts only that row.
int rows(const fs::path& database, const std::string& table) {
    return SqliteFixture::number(database, "select count(*) from " + table);
}

// One counting case: the file under the tree root, the getter to call on it and the item count it
// must report; name only labels failures.
struct CountCase {
    const char* name;
    const char* file;
    BrowserDatabase::Found (BrowserDatabase::*count)(const fs::path&) const;
    int expected;
};

} // namespace

// The Chrome-style History is built with 5 urls, 3 downloads and 2 keyword terms, matching the
// expectations below; each getter must count only its own table, and a Safari or Firefox getter
// pointed at a Chrome file must give 0 rather than read its tables.
TEST(BrowserDatabase, CountsEachTableItsStatementNames) {
    TempTree tree;
    ASSERT_TRUE(SqliteFixture::run(tree.root() / "History", SqliteFixture::chromeHistory(5, 3, 2)));
    ASSERT_TRUE(SqliteFixture::run(tree.root() / "formhistory.sqlite",
                                   SqliteFixture::firefoxFormHistory(4)));
    ASSERT_TRUE(SqliteFixture::run(tree.root() / "places.sqlite", SqliteFixture::firefoxPlaces(5)));
    // The Opera getters read the same Chrome-format file, so their counts match the Chrome rows
    // case for case.
    const CountCase cases[] = {
        {"chrome urls", "History", &BrowserDatabase::getGoogleHistoryItems, 5},
        {"chrome downloads", "History", &BrowserDatabase::getGoogleDownloadItems, 3},
        {"chrome keywords", "History", &BrowserDatabase::getGooglePasswordItems, 2},
        {"opera urls", "History", &BrowserDatabase::getOperaHistoryItems, 5},
        {"opera downloads", "History", &BrowserDatabase::getOperaDownloadItems, 3},
        {"opera keywords", "History", &BrowserDatabase::getOperaPasswordItems, 2},
        {"safari on a chrome file", "History", &BrowserDatabase::getSafariBrowsingHistoryItems, 0},
        {"firefox searches, not the other form entries", "formhistory.sqlite",
         &BrowserDatabase::getFirefoxPasswordItems, 4},
        {"firefox searches on a chrome file", "History", &BrowserDatabase::getFirefoxPasswordItems,
         0},
        // The visited pages: the bookmarked one and the one only visited; the download has
        // no visit.
        {"firefox visited pages", "places.sqlite", &BrowserDatabase::getFirefoxHistoryItems, 2},
        {"firefox downloads", "places.sqlite", &BrowserDatabase::getFirefoxDownloadItems, 1},
        {"firefox history on a chrome file", "History", &BrowserDatabase::getFirefoxHistoryItems,
         0},
    };
    // The member pointer is applied with .* to the shared instance; only items is compared here,
    // and bytes is checked in MeasuresWhatTheCleanTakes.
    for (const CountCase& c : cases) {
        EXPECT_EQ((db().*c.count)(tree.root() / c.file).items, c.expected) << c.name;
    }
}

TEST(BrowserDatabase, SafariCountLogsTheFigure) {
    TempTree tree;
    // Safari keeps pages and visits in separate tables, so both are created and both must end
    // empty after the delete.
    const fs::path history = tree.root() / "History.db";
    std::string sql = "create table history_items(id integer primary key, url text);"
                      "create table history_visits(id integer primary key, item integer);";
    // Each pass adds one item and one visit, so the loop leaves 12 rows in each table; every visit
    // points at item 1.
    for (int i = 0; i < 12; ++i) {
        sql += "insert into history_items(url) values('u');insert into history_visits(item) "
               "values(1);";
    }
    ASSERT_TRUE(SqliteFixture::run(history, sql));
    // The capture starts before the count so that the line logged during it is caught; the figure
    // must appear after a run of dashes.
    LogCapture log;
    EXPECT_EQ(db().getSafariBrowsingHistoryItems(history).items, 12);
    EXPECT_TRUE(log.contains("------12"));

    // The return value of the Safari delete is not checked; success is judged by both tables being
    // emptied, not just history_items.
    db().safariDeleteHistoryWith(history);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from history_items"), 0);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from history_visits"), 0);
}

// None of these may count anything, log a success, or leave a new database behind.
TEST(BrowserDatabase, UnusableFilesCountNothingAndAreNeverReplaced) {
    // Four unusable History paths: one that does not exist, plain text, a real 40-url database cut
    // to 2048 bytes, and a symlink to that real database.
    TempTree tree;
    const fs::path missing = tree.root() / "missing/History";
    const fs::path text = tree.write("text/History", "not a database at all, just words\n");
    const fs::path real = tree.root() / "real/History";
    ASSERT_TRUE(SqliteFixture::run(real, SqliteFixture::chromeHistory(40, 0, 0)));
    const fs::path truncated = tree.root() / "truncated/History";
    fs::create_directories(truncated.parent_path());
    fs::copy_file(real, truncated);
    // Only the first 2048 bytes of a real database survive, so the file still starts like one but
    // its later pages are gone.
    fs::resize_file(truncated, 2048);
    // The link's target is a valid database; both the getter and the delete must refuse it rather
    // than follow it.
    const fs::path link = tree.symlink(real.string(), "link/History");

    // Each path must give 0 items and a false delete; the checks after the loop show that nothing
    // was created, rewritten or reached through the link.
    for (const fs::path& path : {missing, text, truncated, link}) {
        EXPECT_EQ(db().getGoogleHistoryItems(path).items, 0) << path;
        EXPECT_FALSE(db().toDeleteHistoryWith(path)) << path;
    }
    // Opening a missing path must not create the file, nor the directory it would sit in.
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_EQ(fs::file_size(truncated), 2048u);
    // 34 is the byte length of the text written above, so the file was left as it was.
    EXPECT_EQ(fs::file_size(text), 34u);
    // The link's target is a real history: emptying through the link would reach outside.
    EXPECT_EQ(SqliteFixture::number(real, "select count(*) from urls"), 40);
}

// A second connection holds an exclusive transaction on the file, so the getter must count
// nothing, the delete must return false and all 4 urls must still be there once the lock is gone.
TEST(BrowserDatabase, LockedDatabaseCountsNothingAndKeepsItsRows) {
    TempTree tree;
    const fs::path history = tree.root() / "History";
    ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(4, 0, 0)));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(history.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(db().getGoogleHistoryItems(history).items, 0);
    EXPECT_FALSE(db().toDeleteHistoryWith(history));
    // Rolling back and closing releases the lock, so the fixture's own count can read the file.
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from urls"), 4);
}

// emptied and kept name tables, some narrowed by a where clause; a kept one must still hold
// every row it had.
struct DeleteCase {
    const char* name;
    std::string fixture;
    // The deleting method under test, called through the shared instance like the getters.
    bool (BrowserDatabase::*empty)(const fs::path&) const;
    // Table specs, each a name optionally followed by a where clause, whose rows must end at 0.
    std::vector<const char*> emptied;
    std::vector<const char*> kept;
    // What the method must return; both false cases list nothing as emptied.
    bool completes = true;
};

// Each case gets its own tree; every spec must start non-empty, so a zero afterwards proves a
// deletion rather than an empty fixture.
TEST(BrowserDatabase, DeletesEmptyOnlyTheirTables) {
    const std::string chrome = SqliteFixture::chromeHistory(3, 2, 2);
    const std::string places = SqliteFixture::firefoxPlaces(7);
    // The form history holds search-bar entries and other form fields, split by fieldname; the
    // searches go and the rest stay.
    const char* searches = "moz_formhistory where fieldname = 'searchbar-history'";
    const char* otherForms = "moz_formhistory where fieldname <> 'searchbar-history'";
    // Tables the Chrome history clean empties; downloads and meta belong to other categories and
    // must keep their rows.
    const std::vector<const char*> chromeHistory = {
        "urls", "visits", "visit_source", "segments", "segment_usage", "keyword_search_terms"};
    const std::vector<const char*> chromeOthers = {"downloads", "downloads_url_chains", "meta"};
    // Page 1 is bookmarked, page 3 a download: both stay, page 2 and its origin go.
    const std::vector<const char*> firefoxHistory = {
        "moz_historyvisits", "moz_inputhistory", "moz_places_metadata", "moz_places where id = 2",
        "moz_origins where id = 2"};
    // Kept specs: bookmark, keyword and annotation tables, which the history clean leaves alone,
    // plus pages 1 and 3 with their origins.
    const std::vector<const char*> firefoxKept = {"moz_bookmarks",
                                                  "moz_keywords",
                                                  "moz_annos",
                                                  "moz_items_annos",
                                                  "moz_anno_attributes",
                                                  "moz_places where id in (1, 3)",
                                                  "moz_origins where id in (1, 3)"};
    // The older-version cases drop tables or columns after building, so the method must skip what
    // is absent and still empty the rest. For Firefox downloads, page 3 and its origin go along
    // with the annotations, while the visited pages stay.
    const DeleteCase cases[] = {
        {"chrome history", chrome, &BrowserDatabase::toDeleteHistoryWith, chromeHistory,
         chromeOthers},
        {"chrome history of a version without visit sources and segments",
         chrome + "drop table visit_source; drop table segments; drop table segment_usage;",
         &BrowserDatabase::toDeleteHistoryWith,
         {"urls", "visits", "keyword_search_terms"},
         chromeOthers},
        {"chrome downloads",
         chrome,
         &BrowserDatabase::toDeleteDownloadWith,
         {"downloads", "downloads_url_chains"},
         {"urls", "visits", "keyword_search_terms"}},
        {"chrome keywords",
         chrome,
         &BrowserDatabase::toDeletePasswordWith,
         {"keyword_search_terms"},
         {"urls", "visits", "downloads"}},
        {"opera history", chrome, &BrowserDatabase::operaDeleteHistoryWith, chromeHistory,
         chromeOthers},
        {"opera downloads",
         chrome,
         &BrowserDatabase::operaDeleteDownloadWith,
         {"downloads", "downloads_url_chains"},
         {"urls"}},
        {"opera keywords",
         chrome,
         &BrowserDatabase::operaDeletePasswordWith,
         {"keyword_search_terms"},
         {"urls"}},
        {"firefox history", places, &BrowserDatabase::firefoxDeleteHistoryWith, firefoxHistory,
         firefoxKept},
        {"firefox history of a version without metadata, typed input and ranking flags",
         places + "drop table moz_places_metadata; drop table moz_inputhistory;"
                  "alter table moz_places drop column recalc_alt_frecency;"
                  "alter table moz_places drop column recalc_frecency;",
         &BrowserDatabase::firefoxDeleteHistoryWith,
         {"moz_historyvisits", "moz_places where id = 2"},
         firefoxKept},
        // Without moz_keywords no page can be told needed or not: nothing goes, not even the
        // visits deleted before the statement that failed.
        {"firefox history is whole or nothing",
         places + "drop table moz_keywords;",
         &BrowserDatabase::firefoxDeleteHistoryWith,
         {},
         {"moz_historyvisits", "moz_inputhistory", "moz_places", "moz_origins"},
         false},
        {"firefox downloads",
         places,
         &BrowserDatabase::firefoxDeleteDownloadWith,
         {"moz_annos", "moz_places where id = 3", "moz_origins where id = 3"},
         {"moz_historyvisits", "moz_bookmarks", "moz_keywords", "moz_inputhistory",
          "moz_items_annos", "moz_places where id in (1, 2)"}},
        {"firefox searches",
         SqliteFixture::firefoxFormHistory(4),
         &BrowserDatabase::firefoxDeletePasswordWith,
         {searches},
         {otherForms}},
        // Bookmark keywords are no searches: aimed at places.sqlite, the statement finds no
        // table and writes nothing.
        {"firefox searches on places.sqlite",
         places,
         &BrowserDatabase::firefoxDeletePasswordWith,
         {},
         {"moz_keywords", "moz_bookmarks", "moz_historyvisits"},
         false},
    };
    for (const DeleteCase& c : cases) {
        TempTree tree;
        const fs::path database = tree.root() / "database";
        ASSERT_TRUE(SqliteFixture::run(database, c.fixture)) << c.name;
        // The schema is taken before the call, so a method that drops or recreates a table instead
        // of deleting rows fails the comparison at the end.
        const std::string schema = SqliteFixture::schema(database);
        std::vector<int> before;
        for (const char* table : c.kept) {
            before.push_back(rows(database, table));
            EXPECT_GT(before.back(), 0) << c.name << ' ' << table;
        }
        for (const char* table : c.emptied) {
            EXPECT_GT(rows(database, table), 0) << c.name << ' ' << table;
        }
        // The counts are checked whatever the call returns: a failed call must still leave every
        // kept spec at its earlier count.
        EXPECT_EQ((db().*c.empty)(database), c.completes) << c.name;
        for (const char* table : c.emptied) {
            EXPECT_EQ(rows(database, table), 0) << c.name << ' ' << table;
        }
        for (std::size_t i = 0; i < c.kept.size(); ++i) {
            EXPECT_EQ(rows(database, c.kept[i]), before[i]) << c.name << ' ' << c.kept[i];
        }
        // Beyond row counts, the file must pass the fixture's integrity check and keep the
        // identical schema text.
        EXPECT_TRUE(SqliteFixture::intact(database)) << c.name;
        EXPECT_EQ(SqliteFixture::schema(database), schema) << c.name;
    }
}

// A page a bookmark needs stays, but shows as never visited, its ranking to be worked out
// again by the browser.
TEST(BrowserDatabase, BookmarkedPageKeepsItsRowWithoutHistory) {
    TempTree tree;
    const fs::path places = tree.root() / "places.sqlite";
    ASSERT_TRUE(SqliteFixture::run(places, SqliteFixture::firefoxPlaces(4)));
    // After the clean, page 1 keeps its url and foreign_count of 2, while its visit fields are
    // reset, frecency is set to -1 and recalc_frecency to 1; the second check shows no other row
    // still records a visit.
    ASSERT_TRUE(db().firefoxDeleteHistoryWith(places));
    EXPECT_EQ(rows(places, "moz_places where id = 1 and url = 'https://example.org/' and "
                           "visit_count = 0 and last_visit_date is null and typed = 0 and "
                           "frecency = -1 and recalc_frecency = 1 and foreign_count = 2"),
              1);
    EXPECT_EQ(rows(places, "moz_places where visit_count > 0 or last_visit_date is not null"), 0);
}

// What a clean would take is measured before it, and nothing is left to measure after it;
// each category counts its own rows, not its file.
TEST(BrowserDatabase, MeasuresWhatTheCleanTakes) {
    using Measure = BrowserDatabase::Found (BrowserDatabase::*)(const fs::path&) const;
    using Clean = bool (BrowserDatabase::*)(const fs::path&) const;
    // measure gives both items and bytes; after clean, both must read 0.
    struct Case {
        const char* name;
        std::string fixture;
        Measure measure;
        Clean clean;
        int items;
    };
    // The three Chrome cases share one fixture shape (4 urls, 2 downloads, 3 search terms); the
    // two places cases share a 6-page fixture that yields 2 visited pages and 1 download.
    const Case cases[] = {
        {"chrome history", SqliteFixture::chromeHistory(4, 2, 3),
         &BrowserDatabase::getGoogleHistoryItems, &BrowserDatabase::toDeleteHistoryWith, 4},
        {"chrome downloads", SqliteFixture::chromeHistory(4, 2, 3),
         &BrowserDatabase::getGoogleDownloadItems, &BrowserDatabase::toDeleteDownloadWith, 2},
        {"chrome searches", SqliteFixture::chromeHistory(4, 2, 3),
         &BrowserDatabase::getGooglePasswordItems, &BrowserDatabase::toDeletePasswordWith, 3},
        {"firefox history", SqliteFixture::firefoxPlaces(6),
         &BrowserDatabase::getFirefoxHistoryItems, &BrowserDatabase::firefoxDeleteHistoryWith, 2},
        {"firefox downloads", SqliteFixture::firefoxPlaces(6),
         &BrowserDatabase::getFirefoxDownloadItems, &BrowserDatabase::firefoxDeleteDownloadWith, 1},
        {"firefox searches", SqliteFixture::firefoxFormHistory(3),
         &BrowserDatabase::getFirefoxPasswordItems, &BrowserDatabase::firefoxDeletePasswordWith, 3},
    };
    // Filled in case order, so indices 0-2 are the Chrome categories and 3-4 the Firefox places
    // ones.
    std::vector<std::uint64_t> sizes;
    for (const Case& c : cases) {
        TempTree tree;
        const fs::path database = tree.root() / "database";
        ASSERT_TRUE(SqliteFixture::run(database, c.fixture)) << c.name;
        const BrowserDatabase::Found before = (db().*c.measure)(database);
        EXPECT_EQ(before.items, c.items) << c.name;
        EXPECT_GT(before.bytes, 0u) << c.name;
        // Bytes must stay below the file size, so a measure that returns the whole file fails here
        // even if every other check passes.
        EXPECT_LT(before.bytes, fs::file_size(database)) << c.name;
        EXPECT_TRUE((db().*c.clean)(database)) << c.name;
        const BrowserDatabase::Found after = (db().*c.measure)(database);
        EXPECT_EQ(after.items, 0) << c.name;
        EXPECT_EQ(after.bytes, 0u) << c.name;
        sizes.push_back(before.bytes);
    }
    // The categories sharing a database differ in what they take.
    EXPECT_NE(sizes[0], sizes[1]);
    // Together with the line above: history differs from downloads, and downloads from searches,
    // in the same History.
    EXPECT_NE(sizes[1], sizes[2]);
    // History against downloads of one places.sqlite; the form-history case has its own file and
    // is not compared.
    EXPECT_NE(sizes[3], sizes[4]);
}

// favicons.sqlite follows the places.sqlite beside it: its pages go once no place has their
// address, then their links, then the icons no page left shows; with no places.sqlite to
// compare with (or only a link to one), nothing goes.
TEST(BrowserDatabase, IconsFollowThePlacesThatStay) {
    // places sets how places.sqlite appears: as the real file, as absent because the database is
    // built elsewhere, or as a symlink to the one built elsewhere; pages, links and icons are the
    // id lists expected after the clean.
    struct Case {
        const char* name;
        const char* places; // "file", "missing" or "link"
        const char* pages;
        const char* links;
        const char* icons;
        int measuredBefore;
        int measuredAfter;
        bool cleanHistory;
        bool completes;
    };
    // The full favicons fixture: pages 1-3, links written as page:icon, and icons 1-7; the cases
    // that must change nothing expect these lists unchanged.
    const char* all[] = {"1,2,3", "1:1,1:5,2:3,2:4,2:5,3:7", "1,2,3,4,5,6,7"};
    const Case cases[] = {
        // The bookmarked page keeps its icon, its site's root icon and the shared one.
        {"after the history clean", "file", "1", "1:1,1:5", "1,2,5", 4, 0, true, true},
        {"history still there: only the gone page's", "file", "1,2", "1:1,1:5,2:3,2:4,2:5",
         "1,2,3,4,5", 4, 2, false, true},
        {"no places.sqlite beside it", "missing", all[0], all[1], all[2], 0, 0, true, false},
        {"places.sqlite a link", "link", all[0], all[1], all[2], 0, 0, true, false},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const fs::path places = tree.root() / "profile/places.sqlite";
        const fs::path favicons = tree.root() / "profile/favicons.sqlite";
        // For "missing" and "link" the database is built at "elsewhere", so the places.sqlite
        // beside favicons is either absent or, once linked below, a symlink.
        const fs::path real = std::string(c.places) == "file" ? places : tree.root() / "elsewhere";
        ASSERT_TRUE(SqliteFixture::run(real, SqliteFixture::firefoxPlaces(4))) << c.name;
        ASSERT_TRUE(SqliteFixture::run(favicons, SqliteFixture::firefoxFavicons())) << c.name;
        if (std::string(c.places) == "link") {
            fs::create_symlink(real, places);
        }
        const std::string schema = SqliteFixture::schema(favicons);
        // Measured twice: items must match, and bytes must be 0 exactly when nothing is counted.
        EXPECT_EQ(db().getFirefoxIconItems(favicons, places).items, c.measuredBefore) << c.name;
        EXPECT_EQ(db().getFirefoxIconItems(favicons, places).bytes == 0, c.measuredBefore == 0)
            << c.name;
        // Only the first case cleans history first. In the second case only page 3 goes, with its
        // link 3:7 and icon 7, and icon 6, which no link reaches, goes too.
        if (c.cleanHistory && std::string(c.places) == "file") {
            ASSERT_TRUE(db().firefoxDeleteHistoryWith(places)) << c.name;
        }
        // Must return false when there is no real places.sqlite to compare with; the lists below
        // then equal the full fixture.
        EXPECT_EQ(db().firefoxDeleteIconsWith(favicons, places), c.completes) << c.name;
        // group_concat over an ordered subquery gives a stable comma-separated list to compare
        // with the case strings.
        EXPECT_EQ(SqliteFixture::text(favicons, "select group_concat(id) from"
                                                " (select id from moz_pages_w_icons order by id)"),
                  c.pages)
            << c.name;
        EXPECT_EQ(SqliteFixture::text(favicons,
                                      "select group_concat(page_id || ':' || icon_id) from"
                                      " (select * from moz_icons_to_pages order by 1, 2)"),
                  c.links)
            << c.name;
        EXPECT_EQ(SqliteFixture::text(favicons, "select group_concat(id) from"
                                                " (select id from moz_icons order by id)"),
                  c.icons)
            << c.name;
        EXPECT_EQ(db().getFirefoxIconItems(favicons, places).items, c.measuredAfter) << c.name;
        EXPECT_TRUE(SqliteFixture::intact(favicons)) << c.name;
        EXPECT_EQ(SqliteFixture::schema(favicons), schema) << c.name;
        // Page 1 is bookmarked, so it must still be in the places database, real or linked,
        // whichever case ran.
        EXPECT_EQ(SqliteFixture::number(real, "select count(*) from moz_places where id = 1"), 1)
            << c.name;
    }
}

// A History without the url chains (an old version) still has its downloads emptied.
TEST(BrowserDatabase, MissingChainTableStillEmptiesDownloads) {
    // The fourth fixture argument, false, builds a History without downloads_url_chains; the
    // delete must still succeed, empty downloads and keep the 1 url.
    TempTree tree;
    const fs::path history = tree.root() / "History";
    ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(1, 3, 0, false)));
    LogCapture log;
    EXPECT_TRUE(db().toDeleteDownloadWith(history));
    // Checking for the error prefix catches a failure that is logged while the call still returns
    // true.
    EXPECT_FALSE(log.contains("delete time error: "));
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from downloads"), 0);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from urls"), 1);
    EXPECT_TRUE(SqliteFixture::intact(history));
}
