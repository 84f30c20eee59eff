#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <string>

// Builds a real SQLite database for a test with plain SQL, and reads figures back from one.
class SqliteFixture {
public:
    // Creates (or extends) the database at path; false when a statement fails.
    static bool run(const std::filesystem::path& path, const std::string& sql) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        sqlite3* db = nullptr;
        const bool opened = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
        const bool done =
            opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }
    // The first column of the first row, or -1 when the file does not answer the query.
    static int number(const std::filesystem::path& path, const std::string& query) {
        sqlite3* db = nullptr;
        int value = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                value = sqlite3_column_int(statement, 0);
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }
    static bool intact(const std::filesystem::path& path) {
        sqlite3* db = nullptr;
        bool ok = false;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &statement, nullptr) ==
                    SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                ok = std::string(
                         reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return ok;
    }

    // A Chrome-family History database: urls, visits, keyword searches, downloads.
    static std::string chromeHistory(int urls, int downloads, int keywords,
                                     bool withChains = true) {
        std::string sql = "create table urls(id integer primary key, url text);"
                          "create table visits(id integer primary key, url integer);"
                          "create table keyword_search_terms(keyword_id integer, term text);"
                          "create table downloads(id integer primary key, target_path text);";
        if (withChains) {
            sql += "create table downloads_url_chains(id integer, chain_index integer, url text,"
                   " primary key(id, chain_index));";
        }
        for (int i = 0; i < urls; ++i) {
            sql += "insert into urls(url) values('https://example.org/" + std::to_string(i) +
                   "');insert into visits(url) values(" + std::to_string(i + 1) + ");";
        }
        for (int i = 0; i < downloads; ++i) {
            sql += "insert into downloads(target_path) values('/tmp/f" + std::to_string(i) + "');";
            if (withChains) {
                sql += "insert into downloads_url_chains values(" + std::to_string(i + 1) +
                       ",0,'https://example.org');";
            }
        }
        for (int i = 0; i < keywords; ++i) {
            sql += "insert into keyword_search_terms values(1,'term" + std::to_string(i) + "');";
        }
        return sql;
    }

    // A Firefox places database with bookmarks, visits, annotations and keywords.
    static std::string firefoxPlaces(int visits) {
        std::string sql =
            "create table moz_places(id integer primary key, url text, title text);"
            "create table moz_historyvisits(id integer primary key, place_id integer);"
            "create table moz_bookmarks(id integer primary key, fk integer, title text);"
            "create table moz_annos(id integer primary key, place_id integer, content text);"
            "create table moz_keywords(id integer primary key, keyword text, place_id integer);"
            "insert into moz_places(url, title) values('https://example.org', 'Example');"
            "insert into moz_bookmarks(fk, title) values(1, 'Example');"
            "insert into moz_annos(place_id, content) values(1, 'file:///tmp/f');"
            "insert into moz_keywords(keyword, place_id) values('ex', 1);";
        for (int i = 0; i < visits; ++i) {
            sql += "insert into moz_historyvisits(place_id) values(1);";
        }
        return sql;
    }

    // A Firefox formhistory database: search-bar entries and three other form entries (an
    // e-mail field, a site's own search box "q", a town).
    static std::string firefoxFormHistory(int searches) {
        std::string sql =
            "create table moz_formhistory(id integer primary key, fieldname text not null,"
            " value text not null, timesUsed integer, firstUsed integer, lastUsed integer,"
            " guid text);"
            "create table moz_deleted_formhistory(id integer primary key, timeDeleted integer,"
            " guid text);"
            "create index moz_formhistory_index on moz_formhistory(fieldname);"
            "insert into moz_formhistory(fieldname, value, timesUsed, guid) values"
            " ('email', 'alice@example.org', 3, 'g1'), ('q', 'shoes', 1, 'g2'),"
            " ('address-level2', 'Lyon', 2, 'g3');";
        for (int i = 0; i < searches; ++i) {
            sql += "insert into moz_formhistory(fieldname, value, timesUsed, guid) values"
                   " ('searchbar-history', 'query " +
                   std::to_string(i) + "', 1, 's" + std::to_string(i) + "');";
        }
        return sql;
    }
};
