#include "common/CommUti.h"
#include "common/KaAuthorization.h"
#include "internet/BrowserDataRules.h"
#include "internet/BrowserFixtureHome.h"
#include "internet/BrowserSearch.h"
#include "internet/BrowserTicks.h"
#include "internet/FirefoxProfile.h"
#include "internet/InternetClean.h"
#include "platform/LinuxFileRemover.h"
#include "support/Jail.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

BrowserCatalogue catalogue() {
    auto loaded = BrowserCatalogue::load();
    EXPECT_TRUE(loaded.has_value());
    return loaded.value_or(BrowserCatalogue(PlistValue::dict()));
}

const BrowerObj* find(const BrowserRows& rows, const std::string& key, const std::string& install) {
    for (const auto& row : rows) {
        if (row->key == key && row->install == install) {
            return row.get();
        }
    }
    return nullptr;
}

const BrowerObj* category(const BrowerObj& browser, const std::string& name) {
    for (const auto& row : browser.chrArr) {
        if (row->name == name) {
            return row.get();
        }
    }
    return nullptr;
}

// Every category's measure, "name=measure" in list order.
std::string measures(const BrowerObj& browser) {
    std::string text;
    for (const auto& row : browser.chrArr) {
        text += row->name + "=" + row->size + ";";
    }
    return text;
}

int rowCount(const fs::path& database, const std::string& table) {
    return SqliteFixture::number(database, "select count(*) from " + table);
}

std::string sizeText(const fs::path& file) {
    return CommUti::longlongDiskSize(static_cast<std::int64_t>(fs::file_size(file)));
}

// Every category that stayed ticked, "key:name=measure;" in list order.
std::string stayedTicked(const BrowserRows& browsers) {
    std::string text;
    for (const auto& browser : browsers) {
        for (const auto& row : browser->chrArr) {
            if (row->isSelect != 0) {
                text += browser->key + ":" + row->name + "=" + row->size + ";";
            }
        }
    }
    return text;
}

RemovalSummary cleanAll(const BrowserRows& rows) {
    KaAuthorization authorization(LinuxFileRemover::shared());
    for (const auto& row : rows) {
        row->isSelect = 1;
        for (const auto& item : row->chrArr) {
            item->isSelect = 1;
        }
    }
    auto summary = InternetClean::cleanBrowerFiles(
        rows, [&](const fs::path& path, const RemovalExpectation& found) {
            return authorization.removePath(path, found);
        });
    authorization.freeAuthorization();
    return summary;
}

} // namespace

TEST(BrowserData, ItemCountTexts) {
    EXPECT_EQ(BrowserDataRules::itemCountText(0), "0 Item");
    EXPECT_EQ(BrowserDataRules::itemCountText(1), "1 Items");
    EXPECT_EQ(BrowserDataRules::itemCountText(12), "12 Items");
}

TEST(BrowserData, FindsEachInstallAsItsOwnRow) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    home.firefox();
    home.snapChromium();
    home.desktopEntry("sysroot/usr/share/applications/org.gnome.Nautilus.desktop", "Files");
    // The user's own copy of an entry hides the system's, and Hidden removes it.
    home.desktopEntry("home/.local/share/applications/google-chrome.desktop", "Google Chrome",
                      "Hidden=true\n");
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 2u);
    const BrowerObj* firefox = find(rows, "Firefox", "native");
    const BrowerObj* chromium = find(rows, "Chromium", "snap");
    ASSERT_NE(firefox, nullptr);
    ASSERT_NE(chromium, nullptr);
    EXPECT_EQ(firefox->name, "Firefox ESR");
    EXPECT_EQ(chromium->snapName, "chromium");
    EXPECT_EQ(chromium->profile, tree.root() / BrowserFixtureHome::kSnapProfile);
    EXPECT_EQ(measures(*chromium), "Browsing History=3 Items;Download History=2 Items;"
                                   "Save Password=1 Items;Session=1.50 KB;Cookies=2.00 KB;"
                                   "Caches=4.00 KB;");
}

TEST(BrowserData, SessionsSumOnlyTheSessionFilesAndCleanOnlyThem) {
    for (const char* rules : {"Google Chrome", "Opera"}) {
        TempTree tree;
        BrowerObj browser;
        browser.key = rules;
        auto session = std::make_shared<BrowerObj>();
        session->parObj = &browser;
        session->name = "Session";
        session->path = tree.mkdir("home/profile/Sessions");
        tree.writeSized("home/profile/Sessions/Session_1", 1000);
        tree.writeSized("home/profile/Sessions/Last Session", 500);
        tree.writeSized("home/profile/Sessions/Tabs_1", 700);
        const auto family = BrowserCatalogue::rulesFor(rules);
        BrowserDataRules::measure(*session, family);
        EXPECT_EQ(session->size, "1.50 KB") << rules;

        RemovalSummary summary;
        KaAuthorization authorization(LinuxFileRemover::shared());
        BrowserDataRules::clean(
            *session, family,
            [&](const fs::path& path, const RemovalExpectation& found) {
                return authorization.removePath(path, found);
            },
            summary);
        EXPECT_EQ(session->size, "0 byte");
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
        for (const char* profile : {"a.dr", "b.default", "c.default", "d.default-release"}) {
            tree.mkdir(std::string("home/.mozilla/firefox/") + profile);
        }
        const fs::path absolute = tree.mkdir("elsewhere/profile");
        tree.mkdir("outside");
        if (c.ini != nullptr) {
            std::string ini = c.ini;
            if (const auto at = ini.find("ABS"); at != std::string::npos) {
                ini.replace(at, 3, absolute.string());
            }
            tree.write("home/.mozilla/firefox/profiles.ini", ini);
        }
        const fs::path expected = std::string(c.expected) == "ABS" ? absolute : root / c.expected;
        EXPECT_EQ(FirefoxProfile::getDefaultWithPath(root), expected) << c.name;
    }
}

TEST(BrowserData, FirefoxMeasuresThePlacesFileAndKeepsBookmarks) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.firefox();
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    const BrowerObj& firefox = *rows.front();
    const fs::path profile = tree.root() / BrowserFixtureHome::kFirefoxProfile;
    const fs::path forms = profile / "formhistory.sqlite";
    EXPECT_EQ(firefox.profile, profile);
    const auto places = sizeText(profile / "places.sqlite");
    EXPECT_EQ(category(firefox, "Browsing History")->size, places);
    EXPECT_EQ(category(firefox, "Download History")->size, places);
    EXPECT_EQ(category(firefox, "Save Password")->size, "2 Items");
    EXPECT_EQ(category(firefox, "Save Password")->database, forms);
    EXPECT_EQ(category(firefox, "Browsing History")->database, profile / "places.sqlite");
    EXPECT_EQ(category(firefox, "Session")->size, "800 byte");
    EXPECT_EQ(category(firefox, "Cookies")->size, "3.00 KB");

    const RemovalSummary summary = cleanAll(rows);
    EXPECT_FALSE(summary.anyStayed()) << summary.firstReasons().front();
    EXPECT_EQ(measures(firefox),
              "Browsing History=0 Item;Download History=0 Item;"
              "Save Password=0 Item;Session=0 byte;Cookies=0 byte;Caches=0 byte;");
    EXPECT_TRUE(SqliteFixture::intact(profile / "places.sqlite"));
    EXPECT_EQ(
        SqliteFixture::number(profile / "places.sqlite", "select count(*) from moz_bookmarks"), 1);
    EXPECT_EQ(
        SqliteFixture::number(profile / "places.sqlite", "select count(*) from moz_historyvisits"),
        0);
    // Bookmark keywords and the form entries that are not searches are the user's.
    EXPECT_EQ(rowCount(profile / "places.sqlite", "moz_keywords"), 1);
    EXPECT_EQ(rowCount(forms, "moz_formhistory where fieldname = 'searchbar-history'"), 0);
    EXPECT_EQ(rowCount(forms, "moz_formhistory"), 3);
    EXPECT_TRUE(SqliteFixture::intact(forms));
    for (const char* kept : {"logins.json", "key4.db"}) {
        EXPECT_TRUE(fs::exists(profile / kept)) << kept;
    }
    EXPECT_FALSE(fs::exists(profile / "cookies.sqlite"));
    EXPECT_TRUE(fs::exists(tree.root() / "home/.mozilla/firefox/wxyz.default/places.sqlite"));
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
              "Browsing History=0 Item;Download History=0 Item;Save Password=0 Item;"
              "Session=0 byte;Cookies=0 byte;Caches=0 byte;");
    const fs::path profile = tree.root() / BrowserFixtureHome::kSnapProfile;
    for (const char* kept : {"Bookmarks", "Login Data", "Extensions/abc/manifest.json",
                             "Sessions/Tabs_13300000000000000", "History"}) {
        EXPECT_TRUE(fs::exists(profile / kept)) << kept;
    }
    EXPECT_TRUE(SqliteFixture::intact(profile / "History"));
    EXPECT_EQ(SqliteFixture::number(profile / "History", "select count(*) from urls"), 0);
    EXPECT_EQ(SqliteFixture::number(profile / "History", "select count(*) from visits"), 3);
    EXPECT_FALSE(fs::exists(profile / "Network/Cookies"));
}

TEST(BrowserData, PartlyInstalledSnapMeasuresZeroAndCleansNothing) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.desktopEntry("sysroot/var/lib/snapd/desktop/applications/chromium_chromium.desktop",
                      "Chromium", "X-SnapInstanceName=chromium\n");
    tree.mkdir("home/snap/chromium/common/chromium/Default/Sessions");
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(measures(*rows.front()),
              "Browsing History=0 Item;Download History=0 Item;Save Password=0 Item;"
              "Session=0 byte;Cookies=0 byte;Caches=0 byte;");
    EXPECT_FALSE(cleanAll(rows).anyStayed());
    EXPECT_FALSE(fs::exists(tree.root() / BrowserFixtureHome::kSnapProfile / "History"));
    EXPECT_TRUE(fs::exists(tree.root() / BrowserFixtureHome::kSnapProfile / "Sessions"));
}

TEST(BrowserData, ProfileReachedThroughALinkIsMeasuredButNotCleaned) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.desktopEntry("sysroot/usr/share/applications/google-chrome.desktop", "Google Chrome");
    home.chromeProfile("elsewhere/google-chrome/Default", "home/.cache/google-chrome/Default");
    tree.symlink((tree.root() / "elsewhere/google-chrome").string(), "home/.config/google-chrome");
    const BrowserRows rows = BrowserSearch::getBrowserArr(catalogue());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(category(*rows.front(), "Session")->size, "1.50 KB");

    const RemovalSummary summary = cleanAll(rows);
    const fs::path real = tree.root() / "elsewhere/google-chrome/Default";
    EXPECT_TRUE(fs::exists(real / "Sessions/Session_13300000000000000"));
    EXPECT_TRUE(fs::exists(real / "Network/Cookies"));
    EXPECT_EQ(SqliteFixture::number(real / "History", "select count(*) from urls"), 3);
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
    std::string stayed; // stayedTicked() after the clean; PLACES: outside places.sqlite's size
    std::vector<const char*> survivors = {}; // below the root, still there after the clean
};

bool bindMount(const TempTree& tree, const std::string& source, const std::string& target) {
    return ::mount((tree.root() / source).c_str(), (tree.root() / target).c_str(), nullptr, MS_BIND,
                   nullptr) == 0;
}

// Data that lies on another mount than its profile (a database bind-mounted over the
// profile's, a folder of the profile mounted from elsewhere, another file system) is measured
// but never emptied or removed through the mount; a profile that is itself a mount is cleaned.
TEST(BrowserData, DataOnAnotherMountThanItsProfileIsLeftAlone) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    const std::string chrome = BrowserFixtureHome::kChromeProfile;
    const std::string firefox = BrowserFixtureHome::kFirefoxProfile;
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
         "Google Chrome:Browsing History=4 Items;Google Chrome:Download History=3 Items;"
         "Google Chrome:Save Password=2 Items;"},
        {"firefox places.sqlite mounted over the profile's",
         [&](TempTree& tree) {
             return bindMount(tree, "outside/places.sqlite", firefox + "/places.sqlite");
         },
         "Firefox:Browsing History=PLACES;Firefox:Download History=PLACES;"},
        {"firefox formhistory.sqlite mounted over the profile's",
         [&](TempTree& tree) {
             return bindMount(tree, "outside/formhistory.sqlite", firefox + "/formhistory.sqlite");
         },
         "Firefox:Save Password=5 Items;"},
        {"a folder of the profile mounted from elsewhere",
         [&](TempTree& tree) { return bindMount(tree, "outside/Network", chrome + "/Network"); },
         "Google Chrome:Cookies=1.50 KB;"},
        {"another file system inside the profile",
         [&](TempTree& tree) {
             const fs::path sessions = tree.root() / chrome / "Sessions";
             if (::mount("tmpfs", sessions.c_str(), "tmpfs", 0, nullptr) != 0) {
                 return false;
             }
             tree.writeSized(chrome + "/Sessions/Session_1", 100);
             return true;
         },
         "Google Chrome:Session=100 byte;",
         {"home/.config/google-chrome/Default/Sessions/Session_1"}},
        {"profiles that are mounts themselves",
         [&](TempTree& tree) {
             return bindMount(tree, chrome, chrome) && bindMount(tree, firefox, firefox);
         },
         ""},
    };
    const BrowserCatalogue browsers = catalogue();
    for (const MountCase& c : cases) {
        TempTree tree;
        setUp(tree);
        const auto outcome = Jail::runWithPrivateMounts([&] {
            if (!c.mount(tree)) {
                return std::string("no mount");
            }
            const BrowserRows found = BrowserSearch::getBrowserArr(browsers);
            const RemovalSummary summary = cleanAll(found);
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
        std::string stayed = c.stayed;
        for (auto at = stayed.find("PLACES"); at != std::string::npos; at = stayed.find("PLACES")) {
            stayed.replace(at, 6, sizeText(outside / "places.sqlite"));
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
    BrowerObj browser;
    for (int i = 0; i < 3; ++i) {
        auto row = std::make_shared<BrowerObj>();
        row->parObj = &browser;
        browser.chrArr.push_back(row);
    }
    BrowserTicks::toggle(*browser.chrArr[0]);
    EXPECT_EQ(browser.isSelect, 2);
    BrowserTicks::toggle(browser);
    EXPECT_EQ(browser.isSelect, 1);
    for (const auto& row : browser.chrArr) {
        EXPECT_EQ(row->isSelect, 1);
    }
    for (const auto& row : browser.chrArr) {
        BrowserTicks::toggle(*row);
    }
    EXPECT_EQ(browser.isSelect, 0);
    const BrowserRows rows = {std::make_shared<BrowerObj>(browser)};
    EXPECT_FALSE(BrowserTicks::anyTicked(rows));
}

TEST(BrowserData, ProtectedSafariIsSkippedWithItsTicksTickedOrNot) {
    TempTree tree;
    std::vector<std::string> told;
    for (const int tick : {0, 1}) {
        BrowerObj safari;
        safari.name = "Safari";
        safari.key = "Safari";
        safari.isSelect = tick;
        auto history = std::make_shared<BrowerObj>();
        history->parObj = &safari;
        history->name = "Browsing History";
        history->size = "12 Items";
        history->isSelect = tick;
        safari.chrArr.push_back(history);
        const BrowserRows rows = {std::make_shared<BrowerObj>(safari)};
        rows.front()->chrArr.front()->parObj = rows.front().get();
        InternetClean::cleanBrowerFiles(
            rows, [](const fs::path&, const RemovalExpectation&) { return RemovalResult{}; },
            [&](const BrowerObj& browser) { told.push_back(browser.name); });
        EXPECT_FALSE(InternetClean::safariFolderWritable());
        EXPECT_EQ(rows.front()->isSelect, tick);
        EXPECT_EQ(rows.front()->chrArr.front()->size, "12 Items");
    }
    EXPECT_EQ(told, (std::vector<std::string>{"Safari", "Safari"}));
}
