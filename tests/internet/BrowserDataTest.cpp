/*
 * Tests searching, measuring and cleaning browser data in a fixture home built under a TempTree.
 * BrowserSearch::getBrowserArr turns the loaded catalogue into one BrowserRow per installed
 * browser. Each row holds category rows in chrArr, with a measure text in size and a tick in
 * isSelect (0, 1, or 2 for a browser with only some categories ticked). Cleaning goes through
 * InternetClean::cleanBrowserFiles or BrowserDataRules::clean with a removal callback backed by
 * PrivilegedRemoval, and the outcome is reported in a RemovalSummary. The cases check the measure
 * format, which installs count, what survives a clean (bookmarks, logins, data behind links or on
 * other mounts), Firefox profile choice and how ticks propagate.
 */
#include "common/CommUti.h"
#include "common/PrivilegedRemoval.h"
#include "internet/BrowserDataRules.h"
#include "internet/BrowserDatabase.h"
#include "internet/BrowserFixtureHome.h"
#include "internet/BrowserSearch.h"
#include "internet/BrowserTicks.h"
#include "internet/FirefoxProfile.h"
#include "internet/InternetClean.h"
#include "platform/removal/LinuxFileRemover.h"
#include "support/Jail.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

// A failed load is flagged, then replaced with an empty catalogue so the test goes on and fails on
// its own expectations.
BrowserCatalogue catalogue() {
    auto loaded = BrowserCatalogue::load();
    EXPECT_TRUE(loaded.has_value());
    return loaded.value_or(BrowserCatalogue(PlistValue::dict()));
}

// Matches both the browser key and the install kind, such as native or snap. It returns null when
// none matches; callers either assert on that or dereference the result directly.
const BrowserRow* find(const BrowserRows& rows, const std::string& key,
                       const std::string& install) {
    for (const auto& row : rows) {
        if (row->key == key && row->install == install) {
            return row.get();
        }
    }
    return nullptr;
}

// Returns the first category with that name, or null if there is none. Callers use the result
// without a null check.
const BrowserRow* category(const BrowserRow& browser, const std::string& name) {
    for (const auto& row : browser.chrArr) {
        if (row->name == name) {
            return row.get();
        }
    }
    return nullptr;
}

// Every category's measure, "name=measure" in list order.
std::string measures(const BrowserRow& browser) {
    std::string text;
    for (const auto& row : browser.chrArr) {
        // Each pair ends with a semicolon, which is why every expected string ends with one too.
        text += row->name + "=" + row->size + ";";
    }
    return text;
}

int rowCount(const fs::path& database, const std::string& table) {
    // table is pasted straight into the query, so callers may append a where clause to count only
    // matching rows.
    return SqliteFixture::number(database, "select count(*) from " + table);
}

// Every category that stayed ticked, "key:name=measure;" in list order.
std::string stayedTicked(const BrowserRows& browsers) {
    std::string text;
    for (const auto& browser : browsers) {
        for (const auto& row : browser->chrArr) {
            // Any nonzero tick counts, and only category rows are listed, never the browser row
            // itself.
            if (row->isSelect != 0) {
                text += browser->key + ":" + row->name + "=" + row->size + ";";
            }
        }
    }
    return text;
}

// Cleans what is ticked, as the screen does.
RemovalSummary cleanTicked(const BrowserRows& rows) {
    // The authorization lives for one clean and is freed after it. Each path the clean removes
    // goes through removePath, along with what was found there.
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    auto summary = InternetClean::cleanBrowserFiles(
        rows, [&](const fs::path& path, const RemovalExpectation& found) {
            return authorization.removePath(path, found);
        });
    authorization.freeAuthorization();
    return summary;
}

RemovalSummary cleanAll(const BrowserRows& rows) {
    for (const auto& row : rows) {
        // Ticks every browser and every category, including Save Password, which the search leaves
        // unticked.
        row->isSelect = 1;
        for (const auto& item : row->chrArr) {
            item->isSelect = 1;
        }
    }
    return cleanTicked(rows);
}

// The measure a category shows for what BrowserDatabase finds in a database.
std::string found(const BrowserDatabase::Found& found) {
    // Lets expectations follow BrowserDatabase's own counts for a fixture database rather than
    // fixed numbers.
    return BrowserDataRules::measureText(found.items, found.bytes);
}

} // namespace

TEST(BrowserData, MeasureTexts) {
    struct Case {
        std::int32_t items;
        std::uint64_t bytes;
        const char* text;
    };
    // Sizes step by 1000: 1000 bytes read 1.00 KB and 86,120,000 read 86.12 MB. A single item or
    // byte is written in the singular, and among these cases only 0 items with 0 bytes drops the
    // parentheses.
    const Case cases[] = {
        {0, 0, "0 items"},
        {1, 1, "1 item (1 byte)"},
        {1, 0, "1 item (0 bytes)"},
        {2, 999, "2 items (999 bytes)"},
        {12, 1000, "12 items (1.00 KB)"},
        {1204, 86'120'000, "1204 items (86.12 MB)"},
        // Rows of a database that counts no item of its own, such as visits left of a url.
        {0, 45, "0 items (45 bytes)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BrowserDataRules::measureText(c.items, c.bytes), c.text);
    }
}

TEST(BrowserData, FindsEachInstallAsItsOwnRow) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    home.firefox();
    home.snapChromium();
    // The file manager's entry must not yield a row. With Chrome's system entry hidden by the
    // user's copy, only Firefox and the snap Chromium remain.
    home.desktopEntry("sysroot/usr/share/applications/org.gnome.Nautilus.desktop", "Files");
    // The user's own copy of an entry hides the system's, and Hidden removes it.
    home.desktopEntry("home/.local/share/applications/google-chrome.desktop", "Google Chrome",
                      "Hidden=true\n");
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 2u);
    const BrowserRow* firefox = find(rows, "Firefox", "native");
    const BrowserRow* chromium = find(rows, "Chromium", "snap");
    ASSERT_NE(firefox, nullptr);
    ASSERT_NE(chromium, nullptr);
    EXPECT_EQ(firefox->name, "Firefox ESR");
    EXPECT_EQ(chromium->snapName, "chromium");
    // The snap install's profile lies under the snap home rather than the usual config folder.
    EXPECT_EQ(chromium->profile, tree.root() / BrowserFixtureHome::kSnapProfile);
    const fs::path history = tree.root() / BrowserFixtureHome::kSnapProfile / "History";
    const BrowserDatabase& db = BrowserDatabase::instance();
    // The three database categories must show what BrowserDatabase reports for the same History
    // file. The file-based categories have fixed sizes, such as the two session files totalling
    // 1.50 KB.
    EXPECT_EQ(measures(*chromium),
              "Browsing History=" + found(db.getGoogleHistoryItems(history)) +
                  ";Download History=" + found(db.getGoogleDownloadItems(history)) +
                  ";Save Password=" + found(db.getGooglePasswordItems(history)) +
                  ";Session=2 items (1.50 KB);Cookies=1 item (2.00 KB);"
                  "Caches=1 item (4.00 KB);");
    // Only the count prefixes are checked here, since the byte part depends on the fixture
    // database.
    EXPECT_EQ(category(*chromium, "Browsing History")->size.rfind("3 items (", 0), 0u);
    EXPECT_EQ(category(*chromium, "Download History")->size.rfind("2 items (", 0), 0u);
    EXPECT_EQ(category(*chromium, "Save Password")->size.rfind("1 item (", 0), 0u);
}

// Save Password reads like the saved logins, which stay whatever is ticked: it starts
// unticked, and a clean of the history (which takes the search terms typed for its urls)
// shows it emptied too.
TEST(BrowserData, SavePasswordStartsUntickedAndLoginsStay) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    home.firefox();
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 2u);
    for (const auto& browser : rows) {
        // Every browser starts at 2, partly ticked, because its Save Password category alone
        // starts unticked.
        EXPECT_EQ(browser->isSelect, 2) << browser->key;
        for (const auto& row : browser->chrArr) {
            EXPECT_EQ(row->isSelect, row->name == "Save Password" ? 0 : 1)
                << browser->key << ' ' << row->name;
        }
    }
    EXPECT_EQ(BrowserCatalogue::subtitle("Save Password"),
              "Typed search terms; saved logins are kept");
    EXPECT_EQ(BrowserCatalogue::subtitle("Caches"), "");

    // A clean of the default ticks leaves nothing behind.
    EXPECT_FALSE(cleanTicked(rows).anyStayed());
    const BrowserRow& chrome = *find(rows, "Google Chrome", "native");
    const BrowserRow& firefox = *find(rows, "Firefox", "native");
    // Chrome keeps its typed searches in History, so the history clean emptied Save Password too.
    // The remeasured row shows 0 items and is unticked, and so is the browser.
    EXPECT_EQ(category(chrome, "Save Password")->size, "0 items");
    EXPECT_EQ(category(chrome, "Save Password")->isSelect, 0);
    EXPECT_EQ(chrome.isSelect, 0);
    // Firefox keeps its searches in another file than its history: they stay.
    EXPECT_EQ(category(firefox, "Save Password")->size.rfind("2 items (", 0), 0u);
    const fs::path chromeProfile = tree.root() / BrowserFixtureHome::kChromeProfile;
    const fs::path firefoxProfile = tree.root() / BrowserFixtureHome::kFirefoxProfile;
    EXPECT_EQ(rowCount(firefoxProfile / "formhistory.sqlite",
                       "moz_formhistory where fieldname = 'searchbar-history'"),
              2);
    // These login stores survive even though none of them is ticked or measured.
    for (const fs::path& login : {chromeProfile / "Login Data", firefoxProfile / "logins.json",
                                  firefoxProfile / "key4.db"}) {
        EXPECT_TRUE(fs::exists(login)) << login;
    }
}

TEST(BrowserData, SessionsSumOnlyTheSessionFilesAndCleanOnlyThem) {
    // Both rule families must give the same answer for the same Sessions folder.
    for (const char* rules : {"Google Chrome", "Opera"}) {
        TempTree tree;
        BrowserRow browser;
        browser.key = rules;
        auto session = std::make_shared<BrowserRow>();
        // The session row's parent is a local browser row that carries only the key.
        session->parObj = &browser;
        session->name = "Session";
        session->path = tree.mkdir("home/profile/Sessions");
        tree.writeSized("home/profile/Sessions/Session_1", 1000);
        tree.writeSized("home/profile/Sessions/Last Session", 500);
        tree.writeSized("home/profile/Sessions/Tabs_1", 700);
        const auto family = BrowserCatalogue::rulesFor(rules);
        // Only Session_1 and Last Session count: 1000 plus 500 bytes gives 2 items (1.50 KB).
        // Tabs_1 is not taken as a session file.
        BrowserDataRules::measure(*session, family);
        EXPECT_EQ(session->size, "2 items (1.50 KB)") << rules;

        RemovalSummary summary;
        PrivilegedRemoval authorization(LinuxFileRemover::shared());
        BrowserDataRules::clean(
            *session, family,
            [&](const fs::path& path, const RemovalExpectation& found) {
                return authorization.removePath(path, found);
            },
            summary);
        // After the clean the row is remeasured to 0 items and unticked, and the summary frees
        // exactly the 1500 bytes it counted.
        EXPECT_EQ(session->size, "0 items");
        EXPECT_EQ(session->isSelect, 0);
        EXPECT_EQ(summary.freedBytes(), 1500u);
        EXPECT_FALSE(fs::exists(session->path / "Session_1"));
        EXPECT_FALSE(fs::exists(session->path / "Last Session"));
        EXPECT_TRUE(fs::exists(session->path / "Tabs_1"));
    }
}

struct ProfileCase {
    const char* name;
    const char* ini; // null: no profiles.ini
    const char* expected;
};

TEST(BrowserData, FirefoxProfileInUse) {
    // An install section's Default overrides a profile marked Default=1. An install default that
    // names a missing folder, or one that climbs out of the folder, falls back to another choice.
    // Stray lines and padded keys are tolerated, and without the file c.default wins over
    // d.default-release.
    const ProfileCase cases[] = {
        {"install default wins",
         "[Profile0]\nPath=b.default\nDefault=1\n[InstallX]\nDefault=a.dr\n", "a.dr"},
        {"marked default",
         "[General]\nStartWithLastProfile=1\n[Profile0]\nPath=a.dr\n"
         "[Profile1]\nIsRelative=1\nPath=b.default\nDefault=1\n",
         "b.default"},
        {"absolute path", "[Profile0]\nIsRelative=0\nPath=ABS\nDefault=1\n", "ABS"},
        {"install names a missing folder",
         "[InstallX]\nDefault=gone\n[Profile0]\nPath=a.dr\n"
         "Default=1\n",
         "a.dr"},
        {"climbing out is refused", "[InstallX]\nDefault=../../outside\n", "c.default"},
        {"odd sections and spaces", "garbage line\n[]\n[Profile0]\n Path = a.dr \n Default = 1\n",
         "a.dr"},
        {"no profiles.ini: last .default, not .default-release", nullptr, "c.default"},
    };
    for (const ProfileCase& c : cases) {
        TempTree tree;
        const fs::path root = tree.mkdir("home/.mozilla/firefox");
        // The same four candidate folders exist in every case; the ini text decides among them.
        for (const char* profile : {"a.dr", "b.default", "c.default", "d.default-release"}) {
            tree.mkdir(std::string("home/.mozilla/firefox/") + profile);
        }
        const fs::path absolute = tree.mkdir("elsewhere/profile");
        tree.mkdir("outside");
        if (c.ini != nullptr) {
            std::string ini = c.ini;
            // ABS in the text becomes the absolute path of elsewhere/profile, which exists only
            // once this case's tree is made.
            if (const auto at = ini.find("ABS"); at != std::string::npos) {
                ini.replace(at, 3, absolute.string());
            }
            tree.write("home/.mozilla/firefox/profiles.ini", ini);
        }
        // Relative expectations resolve under the firefox folder, and ABS resolves to the absolute
        // folder.
        const fs::path expected = std::string(c.expected) == "ABS" ? absolute : root / c.expected;
        EXPECT_EQ(FirefoxProfile::getDefaultWithPath(root), expected) << c.name;
    }
}

// Each category shows what its own clean takes, never the size of the file it shares.
TEST(BrowserData, FirefoxMeasuresEachCategoryAndKeepsBookmarks) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.firefox();
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    const BrowserRow& firefox = *rows.front();
    const fs::path profile = tree.root() / BrowserFixtureHome::kFirefoxProfile;
    const fs::path places = profile / "places.sqlite";
    const fs::path forms = profile / "formhistory.sqlite";
    EXPECT_EQ(firefox.profile, profile);
    const std::string history = category(firefox, "Browsing History")->size;
    const std::string downloads = category(firefox, "Download History")->size;
    const std::string searches = category(firefox, "Save Password")->size;
    EXPECT_EQ(history.rfind("2 items (", 0), 0u) << history;
    EXPECT_EQ(downloads.rfind("1 item (", 0), 0u) << downloads;
    EXPECT_EQ(searches.rfind("2 items (", 0), 0u) << searches;
    EXPECT_NE(history, downloads);
    // The whole size text of places.sqlite must appear in no measure, so each category counts only
    // its own records.
    for (const std::string& measure : {history, downloads, searches}) {
        EXPECT_EQ(measure.find(BrowserDataRules::sizeText(fs::file_size(places))),
                  std::string::npos)
            << measure;
    }
    EXPECT_EQ(category(firefox, "Save Password")->database, forms);
    EXPECT_EQ(category(firefox, "Browsing History")->database, places);
    EXPECT_EQ(category(firefox, "Session")->size, "1 item (800 bytes)");
    EXPECT_EQ(category(firefox, "Cookies")->size, "1 item (3.00 KB)");

    // Every category is ticked, Save Password included.
    const RemovalSummary summary = cleanAll(rows);
    EXPECT_FALSE(summary.anyStayed()) << summary.firstReasons().front();
    EXPECT_EQ(measures(firefox),
              "Browsing History=0 items;Download History=0 items;"
              "Save Password=0 items;Session=0 items;Cookies=0 items;Caches=0 items;");
    EXPECT_TRUE(SqliteFixture::intact(places));
    // The visited pages went; the bookmarked one stays, never visited; its folders stay.
    EXPECT_EQ(rowCount(places, "moz_places"), 1);
    EXPECT_EQ(rowCount(places, "moz_places where id = 1 and visit_count = 0 and "
                               "last_visit_date is null"),
              1);
    EXPECT_EQ(rowCount(places, "moz_bookmarks"), 3);
    EXPECT_EQ(rowCount(places, "moz_historyvisits"), 0);
    EXPECT_EQ(rowCount(places, "moz_inputhistory"), 0);
    // Bookmark keywords and the form entries that are not searches are the user's.
    EXPECT_EQ(rowCount(places, "moz_keywords"), 1);
    EXPECT_EQ(rowCount(forms, "moz_formhistory where fieldname = 'searchbar-history'"), 0);
    // The three form entries that are not searches remain, while the search entries go.
    EXPECT_EQ(rowCount(forms, "moz_formhistory"), 3);
    EXPECT_TRUE(SqliteFixture::intact(forms));
    for (const char* kept : {"logins.json", "key4.db"}) {
        EXPECT_TRUE(fs::exists(profile / kept)) << kept;
    }
    EXPECT_FALSE(fs::exists(profile / "cookies.sqlite"));
    // A second profile folder beside the one in use is left untouched.
    EXPECT_TRUE(fs::exists(tree.root() / "home/.mozilla/firefox/wxyz.default/places.sqlite"));
}

// The history clean takes from favicons.sqlite the icons of the pages it took, counted in
// the category beforehand; without that file, or with it locked, the history still goes and
// only the icons stay, named in the summary.
TEST(BrowserData, FirefoxHistoryTakesTheIconsOfItsPages) {
    struct Case {
        const char* name;
        bool favicons;
        bool locked;
        const char* measured;
        const char* iconsLeft;
        const char* stayed;
    };
    // With favicons present, history measures 6 items instead of 2, because the icons of visited
    // pages are counted. The clean then leaves icons 1, 2 and 5. When the file is locked, all
    // seven icons stay and the summary names the file.
    const Case cases[] = {
        {"icons beside the history", true, false, "6 items (", "1,2,5", ""},
        {"no favicons.sqlite", false, false, "2 items (", "", ""},
        {"favicons.sqlite locked", true, true, "6 items (", "1,2,3,4,5,6,7",
         "favicons.sqlite: the database is busy, damaged or not a browser's"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        BrowserFixtureHome home(tree);
        home.firefox();
        const fs::path profile = tree.root() / BrowserFixtureHome::kFirefoxProfile;
        const fs::path favicons = profile / "favicons.sqlite";
        if (c.favicons) {
            // The icon database is created only in the cases that ask for it.
            ASSERT_TRUE(SqliteFixture::run(favicons, SqliteFixture::firefoxFavicons())) << c.name;
        }
        const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
        ASSERT_EQ(rows.size(), 1u) << c.name;
        BrowserRow& history = *rows.front()->chrArr.front();
        ASSERT_EQ(history.name, "Browsing History") << c.name;
        EXPECT_EQ(history.size.rfind(c.measured, 0), 0u) << c.name << ": " << history.size;
        for (const auto& category : rows.front()->chrArr) {
            // Only the history category is ticked, and the browser is marked partly ticked to
            // match.
            category->isSelect = category.get() == &history ? 1 : 0;
        }
        rows.front()->isSelect = 2;
        sqlite3* holder = nullptr;
        if (c.locked) {
            // An exclusive transaction on a second connection keeps favicons.sqlite locked for the
            // whole clean.
            ASSERT_EQ(sqlite3_open(favicons.c_str(), &holder), SQLITE_OK) << c.name;
            ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr),
                      SQLITE_OK);
        }
        const RemovalSummary summary = cleanTicked(rows);
        // SQLite treats closing a null handle as a no-op, so the cases without the lock pass
        // through here.
        sqlite3_close(holder);
        std::string stayed;
        for (const std::string& reason : summary.firstReasons()) {
            // Keeps only the text after the last slash, which turns a reason holding a full path
            // into the file name and its message.
            stayed += reason.substr(reason.find_last_of('/') + 1);
        }
        EXPECT_EQ(stayed, c.stayed) << c.name;
        // The history stays ticked exactly when something of it stayed.
        EXPECT_EQ(history.isSelect, *c.stayed == '\0' ? 0 : 1) << c.name;
        // Visits go in every case, whether the icons could be taken or not.
        EXPECT_EQ(rowCount(profile / "places.sqlite", "moz_historyvisits"), 0) << c.name;
        EXPECT_EQ(SqliteFixture::text(favicons, "select group_concat(id) from"
                                                " (select id from moz_icons order by id)"),
                  c.iconsLeft)
            << c.name;
        // The clean never creates favicons.sqlite where there was none.
        EXPECT_EQ(fs::exists(favicons), c.favicons) << c.name;
    }
}

TEST(BrowserData, SnapChromiumKeepsItsBookmarksThroughEveryCategory) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.snapChromium();
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    const RemovalSummary summary = cleanAll(rows);
    EXPECT_FALSE(summary.anyStayed());
    EXPECT_EQ(rows.front()->isSelect, 0);
    EXPECT_EQ(measures(*rows.front()),
              "Browsing History=0 items;Download History=0 items;Save Password=0 items;"
              "Session=0 items;Cookies=0 items;Caches=0 items;");
    const fs::path profile = tree.root() / BrowserFixtureHome::kSnapProfile;
    // Bookmarks, logins, extensions, the Tabs file in Sessions and History itself all survive;
    // only records inside History go.
    for (const char* kept : {"Bookmarks", "Login Data", "Extensions/abc/manifest.json",
                             "Sessions/Tabs_13300000000000000", "History"}) {
        EXPECT_TRUE(fs::exists(profile / kept)) << kept;
    }
    EXPECT_TRUE(SqliteFixture::intact(profile / "History"));
    // The visited urls went with every row that keeps them.
    for (const char* table :
         {"urls", "visits", "visit_source", "segments", "segment_usage", "keyword_search_terms"}) {
        EXPECT_EQ(rowCount(profile / "History", table), 0) << table;
    }
    // The cookies file is deleted outright rather than emptied.
    EXPECT_FALSE(fs::exists(profile / "Network/Cookies"));
}

TEST(BrowserData, PartlyInstalledSnapMeasuresZeroAndCleansNothing) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    // Only a snap desktop entry and an empty Sessions folder exist; none of the snap's data is
    // there.
    home.desktopEntry("sysroot/var/lib/snapd/desktop/applications/chromium_chromium.desktop",
                      "Chromium", "X-SnapInstanceName=chromium\n");
    tree.mkdir("home/snap/chromium/common/chromium/Default/Sessions");
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(measures(*rows.front()),
              "Browsing History=0 items;Download History=0 items;Save Password=0 items;"
              "Session=0 items;Cookies=0 items;Caches=0 items;");
    // Cleaning creates no History file and keeps the Sessions folder.
    EXPECT_FALSE(cleanAll(rows).anyStayed());
    EXPECT_FALSE(fs::exists(tree.root() / BrowserFixtureHome::kSnapProfile / "History"));
    EXPECT_TRUE(fs::exists(tree.root() / BrowserFixtureHome::kSnapProfile / "Sessions"));
}

TEST(BrowserData, ProfileReachedThroughALinkIsMeasuredButNotCleaned) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.desktopEntry("sysroot/usr/share/applications/google-chrome.desktop", "Google Chrome");
    // The real profile sits in elsewhere and is reached from .config through a link, while the
    // cache lies in the home's own .cache.
    home.chromeProfile("elsewhere/google-chrome/Default", "home/.cache/google-chrome/Default");
    tree.symlink((tree.root() / "elsewhere/google-chrome").string(), "home/.config/google-chrome");
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    // Measuring reads through the link and sees both session files.
    EXPECT_EQ(category(*rows.front(), "Session")->size, "2 items (1.50 KB)");

    const RemovalSummary summary = cleanAll(rows);
    const fs::path real = tree.root() / "elsewhere/google-chrome/Default";
    EXPECT_TRUE(fs::exists(real / "Sessions/Session_13300000000000000"));
    EXPECT_TRUE(fs::exists(real / "Network/Cookies"));
    EXPECT_EQ(SqliteFixture::number(real / "History", "select count(*) from urls"), 3);
    // What lies behind the link stays, so its categories keep their ticks and the browser ends
    // partly ticked.
    EXPECT_EQ(summary.stayedCount(), 5u);
    EXPECT_EQ(category(*rows.front(), "Session")->isSelect, 1);
    // The cache is not behind the link and goes.
    EXPECT_EQ(category(*rows.front(), "Caches")->isSelect, 0);
    EXPECT_EQ(rows.front()->isSelect, 2);
}

struct MountCase {
    const char* name;
    // Runs as root in a private mount namespace before the search; false: not set up.
    std::function<bool(TempTree&)> mount;
    // stayedTicked() after the clean; {name} stands for the measure of what the named
    // database of the outside folder holds.
    std::string stayed;
    std::vector<const char*> survivors = {}; // below the root, still there after the clean
};

// Both paths are relative to the tree root, and the function returns true on success. It needs the
// privileges that the jail's private namespace grants.
bool bindMount(const TempTree& tree, const std::string& source, const std::string& target) {
    return ::mount((tree.root() / source).c_str(), (tree.root() / target).c_str(), nullptr, MS_BIND,
                   nullptr) == 0;
}

// Data that lies on another mount than its profile (a database bind-mounted over the
// profile's, a folder of the profile mounted from elsewhere, another file system) is measured
// but never emptied or removed through the mount; a profile that is itself a mount is cleaned.
TEST(BrowserData, DataOnAnotherMountThanItsProfileIsLeftAlone) {
    // The jail needs privileges the environment may lack; when it cannot run, the test skips and
    // gives the reason.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    const std::string chrome = BrowserFixtureHome::kChromeProfile;
    const std::string firefox = BrowserFixtureHome::kFirefoxProfile;
    // Each case rebuilds both profiles plus an outside folder holding its own History,
    // places.sqlite, formhistory.sqlite and a 1500-byte cookies file. The final row counts check
    // against what was written here.
    const auto setUp = [](TempTree& tree) {
        BrowserFixtureHome home(tree);
        home.chrome();
        home.firefox();
        SqliteFixture::run(tree.root() / "outside/History", SqliteFixture::chromeHistory(4, 3, 2));
        SqliteFixture::run(tree.root() / "outside/places.sqlite", SqliteFixture::firefoxPlaces(6));
        SqliteFixture::run(tree.root() / "outside/formhistory.sqlite",
                           SqliteFixture::firefoxFormHistory(5));
        tree.writeSized("outside/Network/Cookies", 1500);
    };
    const MountCase cases[] = {
        {"chrome History file mounted over the profile's",
         [&](TempTree& tree) { return bindMount(tree, "outside/History", chrome + "/History"); },
         "Google Chrome:Browsing History={history};Google Chrome:Download History={downloads};"
         "Google Chrome:Save Password={searches};"},
        {"firefox places.sqlite mounted over the profile's",
         [&](TempTree& tree) {
             return bindMount(tree, "outside/places.sqlite", firefox + "/places.sqlite");
         },
         "Firefox:Browsing History={visits};Firefox:Download History={files};"},
        {"firefox formhistory.sqlite mounted over the profile's",
         [&](TempTree& tree) {
             return bindMount(tree, "outside/formhistory.sqlite", firefox + "/formhistory.sqlite");
         },
         "Firefox:Save Password={forms};"},
        {"a folder of the profile mounted from elsewhere",
         [&](TempTree& tree) { return bindMount(tree, "outside/Network", chrome + "/Network"); },
         "Google Chrome:Cookies=1 item (1.50 KB);"},
        {"another file system inside the profile",
         [&](TempTree& tree) {
             // A tmpfs mounted over Sessions hides the folder's files. The 100-byte session file
             // written after the mount must survive the clean.
             const fs::path sessions = tree.root() / chrome / "Sessions";
             if (::mount("tmpfs", sessions.c_str(), "tmpfs", 0, nullptr) != 0) {
                 return false;
             }
             tree.writeSized(chrome + "/Sessions/Session_1", 100);
             return true;
         },
         "Google Chrome:Session=1 item (100 bytes);",
         {"home/.config/google-chrome/Default/Sessions/Session_1"}},
        {"profiles that are mounts themselves",
         [&](TempTree& tree) {
             // Binding each profile onto itself makes the profiles mounts while their data shares
             // their mount, so everything is cleaned and nothing stays ticked.
             return bindMount(tree, chrome, chrome) && bindMount(tree, firefox, firefox);
         },
         ""},
    };
    const BrowserCatalogue browsers = catalogue();
    for (const MountCase& c : cases) {
        TempTree tree;
        setUp(tree);
        // Mounts made inside vanish with the private namespace, and only the answer string comes
        // back out. The outcome is empty if the jail failed.
        const auto outcome = Jail::runWithPrivateMounts([&] {
            if (!c.mount(tree)) {
                return std::string("no mount");
            }
            const BrowserRows found = BrowserSearch::getBrowserArr(browsers);
            const RemovalSummary summary = cleanAll(found);
            // The answer is the stayed ticks and a bar, then every reason other than the expected
            // one about another file system, then each missing survivor. A pass therefore needs
            // exactly the stayed text followed by a bar.
            std::string answer = stayedTicked(found) + "|";
            for (const std::string& reason : summary.firstReasons()) {
                if (reason.find(": on another file system than its profile; left alone") ==
                    std::string::npos) {
                    answer += reason + ";";
                }
            }
            for (const char* survivor : c.survivors) {
                answer += fs::exists(tree.root() / survivor) ? "" : std::string(survivor) + ";";
            }
            return answer;
        });
        ASSERT_TRUE(outcome) << c.name;
        const fs::path outside = tree.root() / "outside";
        const BrowserDatabase& db = BrowserDatabase::instance();
        // These are measured after the jail, from the outside files themselves, which are what the
        // profile read through the mounts.
        const std::pair<const char*, BrowserDatabase::Found> measured[] = {
            {"{history}", db.getGoogleHistoryItems(outside / "History")},
            {"{downloads}", db.getGoogleDownloadItems(outside / "History")},
            {"{searches}", db.getGooglePasswordItems(outside / "History")},
            {"{visits}", db.getFirefoxHistoryItems(outside / "places.sqlite")},
            {"{files}", db.getFirefoxDownloadItems(outside / "places.sqlite")},
            {"{forms}", db.getFirefoxPasswordItems(outside / "formhistory.sqlite")},
        };
        std::string stayed = c.stayed;
        for (const auto& [name, measure] : measured) {
            // Each placeholder found in the expected text is replaced by that measure's text.
            if (const auto at = stayed.find(name); at != std::string::npos) {
                stayed.replace(at, std::string_view(name).size(), found(measure));
            }
        }
        EXPECT_EQ(*outcome, stayed + "|") << c.name;
        // What was mounted from outside comes out with every row and file it had.
        EXPECT_EQ(rowCount(outside / "History", "urls"), 4) << c.name;
        EXPECT_EQ(rowCount(outside / "History", "downloads"), 3) << c.name;
        EXPECT_EQ(rowCount(outside / "History", "keyword_search_terms"), 2) << c.name;
        EXPECT_EQ(rowCount(outside / "places.sqlite", "moz_historyvisits"), 6) << c.name;
        EXPECT_EQ(rowCount(outside / "places.sqlite", "moz_annos"), 1) << c.name;
        EXPECT_EQ(rowCount(outside / "formhistory.sqlite", "moz_formhistory"), 8) << c.name;
        EXPECT_TRUE(fs::exists(outside / "Network/Cookies")) << c.name;
    }
}

TEST(BrowserData, TicksAcrossTheTwoLists) {
    BrowserRow browser;
    for (int i = 0; i < 3; ++i) {
        auto row = std::make_shared<BrowserRow>();
        row->parObj = &browser;
        browser.chrArr.push_back(row);
    }
    // Ticking one of three categories leaves the browser at 2.
    BrowserTicks::toggle(*browser.chrArr[0]);
    EXPECT_EQ(browser.isSelect, 2);
    // Toggling a partly ticked browser ticks it and every one of its categories.
    BrowserTicks::toggle(browser);
    EXPECT_EQ(browser.isSelect, 1);
    for (const auto& row : browser.chrArr) {
        EXPECT_EQ(row->isSelect, 1);
    }
    // Unticking each category in turn drops the browser to 0.
    for (const auto& row : browser.chrArr) {
        BrowserTicks::toggle(*row);
    }
    EXPECT_EQ(browser.isSelect, 0);
    // The copy holds the same category rows, none of them ticked, so nothing is reported as
    // ticked.
    const BrowserRows rows = {std::make_shared<BrowserRow>(browser)};
    EXPECT_FALSE(BrowserTicks::anyTicked(rows));
}

TEST(BrowserData, ProtectedSafariIsSkippedWithItsTicksTickedOrNot) {
    TempTree tree;
    std::vector<std::string> told;
    // The same Safari row is cleaned once unticked and once ticked.
    for (const int tick : {0, 1}) {
        BrowserRow safari;
        safari.name = "Safari";
        safari.key = "Safari";
        safari.isSelect = tick;
        auto history = std::make_shared<BrowserRow>();
        history->parObj = &safari;
        history->name = "Browsing History";
        history->size = "12 Items";
        history->isSelect = tick;
        safari.chrArr.push_back(history);
        const BrowserRows rows = {std::make_shared<BrowserRow>(safari)};
        // make_shared copied safari, so the history row's parent is re-pointed from the local row
        // to the copy.
        rows.front()->chrArr.front()->parObj = rows.front().get();
        // The remover answers an empty result, and the third callback records each browser
        // reported as skipped.
        InternetClean::cleanBrowserFiles(
            rows, [](const fs::path&, const RemovalExpectation&) { return RemovalResult{}; },
            [&](const BrowserRow& browser) { told.push_back(browser.name); });
        EXPECT_FALSE(InternetClean::safariFolderWritable());
        // Safari's ticks and its measure stay exactly as they were, whichever way it was ticked.
        EXPECT_EQ(rows.front()->isSelect, tick);
        EXPECT_EQ(rows.front()->chrArr.front()->size, "12 Items");
    }
    EXPECT_EQ(told, (std::vector<std::string>{"Safari", "Safari"}));
}
