/*
 * Helpers for tests that need real SQLite files. run executes a SQL script into a file and creates
 * its folder. number, text, intact and schema open a file read-only and read a figure back.
 * chromeHistory, firefoxPlaces, firefoxFavicons and firefoxFormHistory only build SQL text, which
 * a test then hands to run. Every call opens and closes its own connection, so no state is kept
 * between calls. The builders start with create table, so their scripts are meant for a path that
 * holds no such tables yet.
 */
#pragma once

#include <filesystem>
#include <sqlite3.h>
#include <string>

// Builds a real SQLite database for a test with plain SQL, and reads figures back from one.
class SqliteFixture {
public:
    // Creates (or extends) the database at path; false when a statement fails.
    static bool run(const std::filesystem::path& path, const std::string& sql) {
        // The error_code overload keeps an existing or uncreatable folder from throwing; a real
        // failure shows up as the open failing.
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        // sqlite3_open creates a missing file. The handle is closed whatever happened, because a
        // failed open can still return one, and closing null does nothing.
        sqlite3* db = nullptr;
        const bool opened = sqlite3_open(path.c_str(), &db) == SQLITE_OK;
        // sqlite3_exec runs the script's statements in order and stops at the first error; the
        // statements before it stay applied, since no transaction wraps them.
        const bool done =
            opened && sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }
    // The first column of the first row, or -1 when the file does not answer the query.
    static int number(const std::filesystem::path& path, const std::string& query) {
        // Opening read-only makes a missing file fail instead of creating an empty one, so the
        // result is -1 rather than a count.
        sqlite3* db = nullptr;
        int value = -1;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            // Only the first row is stepped. A NULL in that column reads as 0, the same as a zero
            // count.
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                value = sqlite3_column_int(statement, 0);
            }
            // Finalizing a null statement does nothing, so this is safe after a failed prepare.
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }
    // The first column of the first row as text, or empty when the file does not answer.
    static std::string text(const std::filesystem::path& path, const std::string& query) {
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            // The NULL check keeps a NULL column from turning into an empty string by accident.
            // The pointer stays valid only until finalize, so it is copied into value first.
            if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW &&
                sqlite3_column_text(statement, 0) != nullptr) {
                value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return value;
    }
    // integrity_check answers a single "ok" row for a healthy file; otherwise its first row
    // describes a problem. A missing file fails the read-only open and counts as not intact.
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

    // Every table's and index's definition, in name order: a clean changes rows, never these.
    static std::string schema(const std::filesystem::path& path) {
        // Each sqlite_master row becomes one line of "type name: sql", for example "index
        // segments_name: create index ...". coalesce turns the NULL sql of SQLite's automatic
        // indexes into an empty string. Sorting by name lets two files be compared as plain
        // strings.
        sqlite3* db = nullptr;
        std::string text;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db,
                                   "select type || ' ' || name || ': ' || coalesce(sql, '') "
                                   "from sqlite_master order by name",
                                   -1, &statement, nullptr) == SQLITE_OK) {
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    text += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                    text += '\n';
                }
            }
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return text;
    }

    // The statement with every "@" replaced by the number.
    static std::string withNumber(std::string statement, int number) {
        // The search resumes after the text just inserted. Example: "(@, @)" with 12 gives "(12,
        // 12)"; a negative number brings its minus sign along.
        const std::string text = std::to_string(number);
        for (auto at = statement.find('@'); at != std::string::npos;
             at = statement.find('@', at + text.size())) {
            statement.replace(at, 1, text);
        }
        return statement;
    }

    // A Chrome-family History database with the browser's own tables: each url visited once,
    // with the visit's source and a segment; keyword searches typed for the first url;
    // downloads with their url chains.
    static std::string chromeHistory(int urls, int downloads, int keywords,
                                     bool withChains = true) {
        // The meta table gets a single version row. Every other table starts empty and is filled
        // below.
        std::string sql =
            "create table meta(key longvarchar not null unique primary key, value longvarchar);"
            "create table urls(id integer primary key autoincrement, url longvarchar,"
            " title longvarchar, visit_count integer default 0 not null,"
            " typed_count integer default 0 not null, last_visit_time integer not null,"
            " hidden integer default 0 not null);"
            "create table visits(id integer primary key autoincrement, url integer not null,"
            " visit_time integer not null, from_visit integer,"
            " transition integer default 0 not null, segment_id integer,"
            " visit_duration integer default 0 not null);"
            "create table visit_source(id integer primary key, source integer not null);"
            "create table keyword_search_terms(keyword_id integer not null,"
            " url_id integer not null, term longvarchar not null,"
            " normalized_term longvarchar not null);"
            "create table segments(id integer primary key, name varchar, url_id integer non"
            " null);"
            "create table segment_usage(id integer primary key, segment_id integer not null,"
            " time_slot integer not null, visit_count integer default 0 not null);"
            "create table downloads(id integer primary key, guid varchar not null,"
            " current_path longvarchar not null, target_path longvarchar not null,"
            " start_time integer not null, received_bytes integer not null,"
            " total_bytes integer not null, state integer not null);"
            "create index visits_url_index on visits(url);"
            "create index urls_url_index on urls(url);"
            "create index keyword_search_terms_index1 on"
            " keyword_search_terms(keyword_id, normalized_term);"
            "create index segments_name on segments(name);"
            "insert into meta values('version', '67');";
        // With withChains false, both the downloads_url_chains table and its rows are left out.
        if (withChains) {
            sql += "create table downloads_url_chains(id integer not null,"
                   " chain_index integer not null, url longvarchar not null,"
                   " primary key(id, chain_index));";
        }
        // The autoincrement ids start at 1 and follow i, so for url i the visit, the visit_source
        // row, the segment and the segment_usage row all use id i. Example: urls 2 gives urls 1
        // and 2, each with visit_count 1 and one visit.
        for (int i = 1; i <= urls; ++i) {
            sql += withNumber("insert into urls(url, title, visit_count, last_visit_time) values"
                              "('https://example.org/@', 'Page @', 1, 13300000000000000);"
                              "insert into visits(url, visit_time, segment_id) values"
                              "(@, 13300000000000000, @);"
                              "insert into visit_source values(@, 1);"
                              "insert into segments(name, url_id) values"
                              "('http://example.org/@', @);"
                              "insert into segment_usage(segment_id, time_slot) values"
                              "(@, 13300000000000000);",
                              i);
        }
        // Download i gets id i, guid "g" followed by i, and paths "/tmp/f" followed by i. Its
        // single chain entry has index 0.
        for (int i = 1; i <= downloads; ++i) {
            sql += withNumber("insert into downloads values(@, 'g@', '/tmp/f@', '/tmp/f@',"
                              " 13300000000000000, 10, 10, 1);",
                              i);
            if (withChains) {
                sql += withNumber(
                    "insert into downloads_url_chains values(@, 0, 'https://example.org/f@');", i);
            }
        }
        // Terms are numbered from 0 ("term0", "term1", ...). Every term points at url_id 1, the
        // first url, but nothing checks that such a url exists when urls is 0.
        for (int i = 0; i < keywords; ++i) {
            sql +=
                withNumber("insert into keyword_search_terms values(2, 1, 'term@', 'term@');", i);
        }
        return sql;
    }

    // A Firefox places database with the browser's own tables. Page 1 is bookmarked (in a
    // folder, as every bookmark is) and has a keyword, page 2 was only visited, page 3 is a
    // download, known by its annotation; the visits go to page 1, one of them (when there are
    // two or more) to page 2.
    static std::string firefoxPlaces(int visits) {
        // The bookmark tree has three rows: row 1 is the root folder (type 2, parent 0), row 2 is
        // the menu folder under it, and row 3 is a type 1 bookmark of page 1 inside the menu. Page
        // 1's foreign_count of 2 covers the bookmark and the keyword "ex". Page 3 is reachable
        // only through moz_annos, with attribute 1. The item annotation belongs to bookmark 3.
        // Page 2 carries input history and view-time metadata.
        std::string sql =
            "create table moz_origins(id integer primary key, prefix text not null,"
            " host text not null, frecency integer not null,"
            " recalc_frecency integer not null default 0, alt_frecency integer,"
            " recalc_alt_frecency integer not null default 0, unique(prefix, host));"
            "create table moz_places(id integer primary key, url longvarchar,"
            " title longvarchar, rev_host longvarchar, visit_count integer default 0,"
            " hidden integer default 0 not null, typed integer default 0 not null,"
            " frecency integer default -1 not null, last_visit_date integer, guid text,"
            " foreign_count integer default 0 not null, url_hash integer default 0 not null,"
            " description text, preview_image_url text, site_name text,"
            " origin_id integer references moz_origins(id),"
            " recalc_frecency integer not null default 0, alt_frecency integer,"
            " recalc_alt_frecency integer not null default 0);"
            "create table moz_historyvisits(id integer primary key, from_visit integer,"
            " place_id integer, visit_date integer, visit_type integer, session integer,"
            " source integer default 0 not null, triggeringPlaceId integer);"
            "create table moz_inputhistory(place_id integer not null,"
            " input longvarchar not null, use_count integer, primary key(place_id, input));"
            "create table moz_bookmarks(id integer primary key, type integer,"
            " fk integer default null, parent integer, position integer, title longvarchar,"
            " keyword_id integer, folder_type text, dateAdded integer, lastModified integer,"
            " guid text, syncStatus integer not null default 0,"
            " syncChangeCounter integer not null default 1);"
            "create table moz_keywords(id integer primary key autoincrement, keyword text unique,"
            " place_id integer, post_data text);"
            "create table moz_anno_attributes(id integer primary key,"
            " name varchar(32) unique not null);"
            "create table moz_annos(id integer primary key, place_id integer not null,"
            " anno_attribute_id integer, content longvarchar, flags integer default 0,"
            " expiration integer default 0, type integer default 0,"
            " dateAdded integer default 0, lastModified integer default 0);"
            "create table moz_items_annos(id integer primary key, item_id integer not null,"
            " anno_attribute_id integer, content longvarchar, flags integer default 0,"
            " expiration integer default 0, type integer default 0,"
            " dateAdded integer default 0, lastModified integer default 0);"
            "create table moz_places_metadata(id integer primary key,"
            " place_id integer not null, referrer_place_id integer,"
            " created_at integer not null default 0, updated_at integer not null default 0,"
            " total_view_time integer not null default 0);"
            "create index moz_places_url_hashindex on moz_places(url_hash);"
            "create unique index moz_places_guid_uniqueindex on moz_places(guid);"
            "create index moz_historyvisits_placedateindex on"
            " moz_historyvisits(place_id, visit_date);"
            "create index moz_bookmarks_itemindex on moz_bookmarks(fk, type);"
            "create unique index moz_annos_placeattributeindex on"
            " moz_annos(place_id, anno_attribute_id);"
            "insert into moz_origins values(1, 'https://', 'example.org', 100, 0, null, 0),"
            " (2, 'https://', 'visited.example', 50, 0, null, 0),"
            " (3, 'https://', 'example.net', 10, 0, null, 0);"
            "insert into moz_places(id, url, title, visit_count, frecency, last_visit_date,"
            " guid, foreign_count, origin_id) values"
            " (1, 'https://example.org/', 'Example', 4, 2000, 1700000000000000, 'p1', 2, 1),"
            " (2, 'https://visited.example/page', 'Visited', 1, 100, 1700000000000000, 'p2',"
            " 0, 2),"
            " (3, 'https://example.net/file.zip', 'file.zip', 0, 0, null, 'p3', 0, 3);"
            "insert into moz_bookmarks(id, type, fk, parent, title, guid) values"
            " (1, 2, null, 0, '', 'root________'), (2, 2, null, 1, 'menu', 'menu________'),"
            " (3, 1, 1, 2, 'Example', 'b1');"
            "insert into moz_keywords(keyword, place_id) values('ex', 1);"
            "insert into moz_anno_attributes values(1, 'downloads/destinationFileURI'),"
            " (2, 'bookmarkProperties/description');"
            "insert into moz_annos(place_id, anno_attribute_id, content) values"
            " (3, 1, 'file:///tmp/file.zip');"
            "insert into moz_items_annos(item_id, anno_attribute_id, content) values"
            " (3, 2, 'my page');"
            "insert into moz_inputhistory values(2, 'vis', 1);"
            "insert into moz_places_metadata(place_id, total_view_time) values(2, 5000);";
        // When visits is 2 or more, the first visit goes to page 2 and the rest to page 1.
        // Example: visits 3 gives pages 2, 1, 1; visits 1 gives only page 1. The visit_count
        // values in moz_places stay at 4 and 1 whatever visits is.
        const int others = visits > 1 ? 1 : 0;
        for (int i = 0; i < visits; ++i) {
            sql += withNumber("insert into moz_historyvisits(place_id, visit_date, visit_type)"
                              " values(@, 1700000000000000, 1);",
                              i < others ? 2 : 1);
        }
        return sql;
    }

    // A Firefox favicons database beside firefoxPlaces, with the browser's own tables. Pages:
    // 1 the bookmarked page, 2 the visited one, 3 a page places no longer holds. Icons: 1 and
    // the root icon 2 of the bookmarked page's site, 3 and the root icon 4 of the visited
    // page's, 5 shared by pages 1 and 2, the root icon 6 and 7 of the gone page's site.
    static std::string firefoxFavicons() {
        // Icons 2, 4 and 6 have root set and no row in moz_icons_to_pages. Page 3 links only to
        // icon 7, and icon 5 links to pages 1 and 2. The cascades on moz_icons_to_pages act only
        // on a connection that has foreign keys turned on.
        return "create table moz_icons(id integer primary key, icon_url text not null,"
               " fixed_icon_url_hash integer not null, width integer not null default 0,"
               " root integer not null default 0, color integer,"
               " expire_ms integer not null default 0, data blob);"
               "create table moz_pages_w_icons(id integer primary key, page_url text not null,"
               " page_url_hash integer not null);"
               "create table moz_icons_to_pages(page_id integer not null,"
               " icon_id integer not null, expire_ms integer not null default 0,"
               " primary key(page_id, icon_id),"
               " foreign key (page_id) references moz_pages_w_icons on delete cascade,"
               " foreign key (icon_id) references moz_icons on delete cascade) without rowid;"
               "create index moz_icons_iconurlhashindex on moz_icons(fixed_icon_url_hash);"
               "create index moz_pages_w_icons_urlhashindex on moz_pages_w_icons(page_url_hash);"
               "insert into moz_pages_w_icons values(1, 'https://example.org/', 101),"
               " (2, 'https://visited.example/page', 102), (3, 'https://gone.example/old', 103);"
               "insert into moz_icons(id, icon_url, fixed_icon_url_hash, width, root, data)"
               " values(1, 'https://example.org/icon.png', 201, 32, 0, zeroblob(300)),"
               " (2, 'https://example.org/favicon.ico', 202, 16, 1, zeroblob(200)),"
               " (3, 'https://visited.example/touch.png', 203, 64, 0, zeroblob(900)),"
               " (4, 'https://visited.example/favicon.ico', 204, 16, 1, zeroblob(200)),"
               " (5, 'https://cdn.example/shared.png', 205, 32, 0, zeroblob(400)),"
               " (6, 'https://gone.example/favicon.ico', 206, 16, 1, zeroblob(200)),"
               " (7, 'https://gone.example/i.png', 207, 32, 0, zeroblob(500));"
               "insert into moz_icons_to_pages(page_id, icon_id) values(1, 1), (1, 5), (2, 3),"
               " (2, 4), (2, 5), (3, 7);";
    }

    // A Firefox formhistory database: search-bar entries and three other form entries (an
    // e-mail field, a site's own search box "q", a town).
    static std::string firefoxFormHistory(int searches) {
        // The three fixed entries sit under fieldnames other than the search bar's.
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
        // Search i is numbered from 0, with value "query 0", guid "s0" and so on. Example:
        // searches 2 gives five rows in all.
        for (int i = 0; i < searches; ++i) {
            sql += withNumber("insert into moz_formhistory(fieldname, value, timesUsed, guid)"
                              " values ('searchbar-history', 'query @', 1, 's@');",
                              i);
        }
        return sql;
    }
};
