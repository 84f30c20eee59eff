/*
 * Tests the browsers subcommand against a fake home built by BrowserFixtureHome. With --json it
 * must list each install with its per-category measures and database paths. clean must change
 * nothing without --yes and, with it, only the named category of the named browser. Unknown
 * browsers, installs or categories must exit with 2, and clean must refuse with 1 while the
 * browser runs. Effects are checked by counting rows in the urls table of each profile's History
 * database.
 */
#include "internet/BrowserFixtureHome.h"
#include "internet/FakeBrowser.h"
#include "support/ShellCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Errors are always folded into out, so refusal messages can be matched.
ShellCommand runBrowsers(const std::string& arguments) {
    return ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' browsers " + arguments + " 2>&1");
}

nlohmann::json categoryOf(const nlohmann::json& browsers, const std::string& key,
                          const std::string& category) {
    for (const auto& browser : browsers["browsers"]) {
        for (const auto& row : browser["categories"]) {
            // Both conditions are tested inside the inner loop, so every browser's rows are walked
            // and the first match wins.
            if (browser["key"] == key && row["name"] == category) {
                return row;
            }
        }
    }
    return {{"measure", "<none>"}, {"database", "<none>"}};
}

std::string measureOf(const nlohmann::json& browsers, const std::string& key,
                      const std::string& category) {
    return categoryOf(browsers, key, category)["measure"];
}

} // namespace

TEST(BrowsersCli, JsonListsEachInstallWithTheScreensMeasures) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    home.firefox();
    home.snapChromium();
    const ShellCommand run = runBrowsers("--json");
    ASSERT_EQ(run.status, 0) << run.out;
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json["browsers"].size(), 3u);
    // The test expects Firefox at index 0 and the snap Chromium at index 2, although the fixture
    // created Chrome first.
    const auto& firefox = json["browsers"][0];
    EXPECT_EQ(firefox["name"], "Firefox ESR");
    // key is the name that categoryOf and the clean subcommand take, distinct from the display
    // name "Firefox ESR".
    EXPECT_EQ(firefox["key"], "Firefox");
    EXPECT_EQ(firefox["install"], "native");
    EXPECT_EQ(firefox["profile"], (tree.root() / BrowserFixtureHome::kFirefoxProfile).string());
    EXPECT_EQ(json["browsers"][2]["install"], "snap");
    // rfind(prefix, 0) == 0 is a starts-with test, so only the item count is checked and the size
    // in parentheses is left free.
    EXPECT_EQ(measureOf(json, "Google Chrome", "Browsing History").rfind("3 items (", 0), 0u);
    EXPECT_EQ(measureOf(json, "Google Chrome", "Save Password").rfind("1 item (", 0), 0u);
    EXPECT_EQ(measureOf(json, "Chromium", "Session"), "2 items (1.50 KB)");
    // A single item is spelled "item", and this small total is given in bytes, not KB.
    EXPECT_EQ(measureOf(json, "Firefox", "Session"), "1 item (800 bytes)");
    // Firefox's searches are counted in, and named by, its form history, not places.sqlite.
    const fs::path profile = tree.root() / BrowserFixtureHome::kFirefoxProfile;
    EXPECT_EQ(measureOf(json, "Firefox", "Save Password").rfind("2 items (", 0), 0u);
    EXPECT_EQ(categoryOf(json, "Firefox", "Save Password")["database"],
              (profile / "formhistory.sqlite").string());
    EXPECT_EQ(categoryOf(json, "Firefox", "Browsing History")["database"],
              (profile / "places.sqlite").string());
    // Firefox's session category has no database, so the field is null.
    EXPECT_TRUE(categoryOf(json, "Firefox", "Session")["database"].is_null());
    // Index 1 is Google Chrome here; its first category must come ticked.
    EXPECT_EQ(json["browsers"][1]["categories"][0]["ticked"], true);
}

TEST(BrowsersCli, CleanChangesNothingWithoutYesAndOnlyTheNamedCategoryWithIt) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    home.snapChromium();
    const fs::path history = tree.root() / BrowserFixtureHome::kSnapProfile / "History";
    const fs::path session =
        tree.root() / BrowserFixtureHome::kSnapProfile / "Sessions/Session_13300000000000000";

    // Without --yes, clean reports only the named category and leaves the three urls rows in
    // place.
    const ShellCommand dry = runBrowsers("clean Chromium --category 'Browsing History'");
    EXPECT_EQ(dry.status, 0);
    EXPECT_NE(dry.out.find("Browsing History: 3 items ("), std::string::npos) << dry.out;
    EXPECT_EQ(dry.out.find("Session"), std::string::npos) << dry.out;
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from urls"), 3);

    // With --yes, only the snap profile's urls are emptied; its session file and Chrome's own
    // history stay.
    const ShellCommand wet =
        runBrowsers("clean Chromium --install snap --category 'Browsing History' --yes");
    EXPECT_EQ(wet.status, 0) << wet.out;
    EXPECT_EQ(SqliteFixture::number(history, "select count(*) from urls"), 0);
    EXPECT_TRUE(fs::exists(session));
    EXPECT_EQ(SqliteFixture::number(tree.root() / BrowserFixtureHome::kChromeProfile / "History",
                                    "select count(*) from urls"),
              3);
}

TEST(BrowsersCli, BadChoicesExitWithTwo) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    // The cases are an unknown browser, an install the browser lacks, a category not in its list,
    // an unknown install kind, and no browser at all.
    for (const char* arguments : {"clean Safari", "clean 'Google Chrome' --install snap",
                                  "clean 'Google Chrome' --category Bookmarks",
                                  "clean 'Google Chrome' --install elsewhere", "clean"}) {
        const ShellCommand run = runBrowsers(arguments);
        EXPECT_EQ(run.status, 2) << arguments << '\n' << run.out;
    }
}

TEST(BrowsersCli, RefusesWhileTheBrowserRuns) {
    TempTree tree;
    BrowserFixtureHome home(tree);
    home.chrome();
    // The desktop entry ties Google Chrome to bin/fakechrome, and the sysroot sees the real /proc,
    // so the tool can find the running fakechrome as Chrome.
    home.desktopEntry("sysroot/usr/share/applications/google-chrome.desktop", "Google Chrome",
                      "TryExec=" + (tree.root() / "bin/fakechrome").string() + "\n");
    tree.symlink("/proc", "sysroot/proc");
    FakeBrowser chrome(tree, "fakechrome");
    const ShellCommand run = runBrowsers("clean 'Google Chrome' --yes");
    // Status 1, not 2: the arguments are valid, but the clean cannot go ahead, so history keeps
    // its three rows and the process keeps running.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("Please close Google Chrome to start clean!"), std::string::npos)
        << run.out;
    EXPECT_TRUE(chrome.running());
    EXPECT_EQ(SqliteFixture::number(tree.root() / BrowserFixtureHome::kChromeProfile / "History",
                                    "select count(*) from urls"),
              3);
}
