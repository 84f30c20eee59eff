#include "internet/ToGetDB.h"

#include "internet/SqliteFixture.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const ToGetDB& db() {
    return ToGetDB::returnToGetDB();
}

struct CountCase {
    const char* name;
    std::int32_t (ToGetDB::*count)(const fs::path&) const;
    int expected;
};

} // namespace

TEST(ToGetDB, CountsEachTableItsStatementNames) {
    TempTree tree;
    const fs::path history = tree.root() / "History";
    ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(5, 3, 2)));
    const CountCase cases[] = {
        {"chrome urls", &ToGetDB::getGoogleHistoryItems, 5},
        {"chrome downloads", &ToGetDB::getGoogleDownloadItems, 3},
        {"chrome keywords", &ToGetDB::getGooglePasswordItems, 2},
        {"opera urls", &ToGetDB::getOperaHistoryItems, 5},
        {"opera downloads", &ToGetDB::getOperaDownloadItems, 3},
        {"opera keywords", &ToGetDB::getOperaPasswordItems, 2},
        {"safari on a chrome file", &ToGetDB::getSafariBrowsingHistoryItems, 0},
    };
    for (const CountCase& c : cases) {
        EXPECT_EQ((db().*c.count)(history), c.expected) << c.name;
    }
}

TEST(ToGetDB, SafariCountLogsTheFigure) {
    TempTree tree;
    const fs::path history = tree.root() / "History.db";
    std::string sql = "create table history_items(id integer primary key, url text);"
                      "create table history_visits(id integer primary key, item integer);";
    for (int i = 0; i < 12; ++i) {
        sql += "insert into history_items(url) values('u');insert into history_visits(item) "
               "values(1);";
    }
    ASSERT_TRUE(SqliteFixture::run(history, sql));
    LogCapture log;
    EXPECT_EQ(db().getSafariBrowsingHistoryItems(history), 12);
    EXPECT_TRUE(log.contains("------12"));

    db().safariDeleteHistoryWith(history);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from history_items"), 0);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from history_visits"), 0);
}

// None of these may count anything, log a success, or leave a new database behind.
TEST(ToGetDB, UnusableFilesCountNothingAndAreNeverReplaced) {
    TempTree tree;
    const fs::path missing = tree.root() / "missing/History";
    const fs::path text = tree.write("text/History", "not a database at all, just words\n");
    const fs::path real = tree.root() / "real/History";
    ASSERT_TRUE(SqliteFixture::run(real, SqliteFixture::chromeHistory(40, 0, 0)));
    const fs::path truncated = tree.root() / "truncated/History";
    fs::create_directories(truncated.parent_path());
    fs::copy_file(real, truncated);
    fs::resize_file(truncated, 2048);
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
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(db().getGoogleHistoryItems(history), 0);
    EXPECT_FALSE(db().toDeleteHistoryWith(history));
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from urls"), 4);
}

struct DeleteCase {
    const char* name;
    bool (ToGetDB::*empty)(const fs::path&) const;
    std::vector<const char*> emptied;
    std::vector<const char*> kept;
};

TEST(ToGetDB, DeletesEmptyOnlyTheirTables) {
    const DeleteCase cases[] = {
        {"chrome history",
         &ToGetDB::toDeleteHistoryWith,
         {"urls"},
         {"visits", "downloads", "keyword_search_terms"}},
        {"chrome downloads",
         &ToGetDB::toDeleteDownloadWith,
         {"downloads", "downloads_url_chains"},
         {"urls", "keyword_search_terms"}},
        {"chrome keywords",
         &ToGetDB::toDeletePasswordWith,
         {"keyword_search_terms"},
         {"urls", "downloads"}},
        {"opera history", &ToGetDB::operaDeleteHistoryWith, {"urls", "visits"}, {"downloads"}},
        {"opera downloads",
         &ToGetDB::operaDeleteDownloadWith,
         {"downloads", "downloads_url_chains"},
         {"urls"}},
        {"opera keywords", &ToGetDB::operaDeletePasswordWith, {"keyword_search_terms"}, {"urls"}},
    };
    for (const DeleteCase& c : cases) {
        TempTree tree;
        const fs::path history = tree.root() / "History";
        ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(3, 2, 2)));
        EXPECT_TRUE((db().*c.empty)(history)) << c.name;
        for (const char* table : c.emptied) {
            EXPECT_EQ(SqliteFixture::number(history, std::string("select count(*) from ") + table),
                      0)
                << c.name << ' ' << table;
        }
        for (const char* table : c.kept) {
            EXPECT_GT(SqliteFixture::number(history, std::string("select count(*) from ") + table),
                      0)
                << c.name << ' ' << table;
        }
    }
}

TEST(ToGetDB, MissingChainTableStillEmptiesDownloads) {
    TempTree tree;
    const fs::path history = tree.root() / "History";
    ASSERT_TRUE(SqliteFixture::run(history, SqliteFixture::chromeHistory(1, 3, 0, false)));
    LogCapture log;
    EXPECT_FALSE(db().toDeleteDownloadWith(history));
    EXPECT_TRUE(log.contains("delete base error: "));
    EXPECT_FALSE(log.contains("delete time error: "));
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from downloads"), 0);
    EXPECT_TRUE(SqliteFixture::intact(history));
}

TEST(ToGetDB, FirefoxDeletesKeepTheBookmarks) {
    TempTree tree;
    const fs::path places = tree.root() / "places.sqlite";
    ASSERT_TRUE(SqliteFixture::run(places, SqliteFixture::firefoxPlaces(7)));
    EXPECT_TRUE(db().firefoxDeleteHistoryWith(places));
    EXPECT_TRUE(db().firefoxDeleteDownloadWith(places));
    EXPECT_TRUE(db().firefoxDeletePasswordWith(places));
    for (const char* table : {"moz_historyvisits", "moz_annos", "moz_keywords"}) {
        EXPECT_EQ(SqliteFixture::number(places, std::string("select count(*) from ") + table), 0)
            << table;
    }
    EXPECT_EQ(SqliteFixture::number(places, "select count(*) from moz_bookmarks"), 1);
    EXPECT_TRUE(SqliteFixture::intact(places));
}
