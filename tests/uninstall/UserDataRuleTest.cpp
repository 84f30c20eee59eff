/*
 * Tests that UserDataRule::holdsUserData tells a leftover holding user data from one holding only
 * settings. Each case is built in a fresh temporary tree under home/.config/app. Data includes
 * browser profiles, databases, LevelDB storage, keys, certificates, keyrings and documents. A
 * second test covers a leftover that is a single file, which is judged by its name, and symlinks,
 * which must not lead to data whether they sit inside the leftover or are the leftover. A path
 * that does not exist also reports no data.
 */
#include "uninstall/UserDataRule.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A depth of folders "d/d/d..." below base, holding file at the bottom.
std::string nested(int levels, const std::string& file) {
    // With levels 2 and file "x.db" the loop appends "d/" twice, giving "d/d/x.db". With zero
    // levels the file sits directly below the leftover.
    std::string path;
    for (int level = 0; level < levels; ++level) {
        path += "d/";
    }
    return path + file;
}

} // namespace

TEST(UserDataRule, DataIsToldFromClutterByALookInside) {
    struct Case {
        const char* what;
        std::vector<std::string> files; // below the leftover
        // The result holdsUserData must give for a leftover built from exactly these files.
        bool data;
    };
    // The last two cases pin the depth bound: a marker under kMaxDepth - 1 nested folders is
    // found, and one under kMaxDepth folders is not.
    const std::vector<Case> cases = {
        {"a browser profile's saved logins", {"Default/Login Data", "Default/Preferences"}, true},
        {"a profile's bookmarks", {"Profile 1/Bookmarks"}, true},
        {"a Firefox-like profile", {"abc.default/places.sqlite", "abc.default/prefs.js"}, true},
        {"Firefox keys and logins", {"p/key4.db"}, true},
        {"a logins file", {"p/logins.json"}, true},
        {"an SQLite database", {"data/library.sqlite3"}, true},
        {"a database", {"index.DB"}, true},
        {"LevelDB storage", {"Local Storage/leveldb/000003.log"}, true},
        {"a LevelDB folder by its manifest", {"state/CURRENT", "state/MANIFEST-000001"}, true},
        {"a key", {"certs/client.key"}, true},
        {"a certificate", {"certs/client.pem"}, true},
        {"a keyring folder", {"keyrings/default"}, true},
        {"a document", {"notes/plan.odt"}, true},
        {"settings only", {"settings.ini", "theme/colours.conf", "plugins/a.so"}, false},
        {"an empty folder", {}, false},
        {"a marker within reach", {nested(UserDataRule::kMaxDepth - 1, "x.db")}, true},
        {"a marker past the bound", {nested(UserDataRule::kMaxDepth, "x.db")}, false},
    };
    for (const Case& c : cases) {
        // A fresh tree per case keeps files from one case from turning another case's leftover
        // into data.
        TempTree tree;
        const auto leftover = tree.mkdir("home/.config/app");
        for (const auto& file : c.files) {
            // Every file holds the same "x", so only names and placement can decide the result.
            tree.write("home/.config/app/" + file, "x");
        }
        // Streaming the case's description names the failing case in the report.
        EXPECT_EQ(UserDataRule::holdsUserData(leftover), c.data) << c.what;
    }
}

TEST(UserDataRule, ASingleFileIsJudgedByItsNameAndLinksAreNeverFollowed) {
    TempTree tree;
    // The profile folder holds a "Login Data" file, which counts as data wherever it is actually
    // reached.
    const auto profile = tree.write("home/Documents/profile/Login Data", "logins").parent_path();
    EXPECT_TRUE(UserDataRule::holdsUserData(tree.write("home/.config/app.db", "x")));
    EXPECT_FALSE(UserDataRule::holdsUserData(tree.write("home/.config/app.conf", "x")));
    // A link inside, or the leftover itself a link, leads to data that is not the leftover's.
    tree.write("home/.config/linked/settings.ini", "x");
    // The linked leftover holds only settings.ini plus this link, so it reports data only if the
    // link is followed.
    tree.symlink(profile.string(), "home/.config/linked/profile");
    EXPECT_FALSE(UserDataRule::holdsUserData(tree.home() / ".config/linked"));
    EXPECT_FALSE(
        UserDataRule::holdsUserData(tree.symlink(profile.string(), "home/.config/link-itself")));
    // This path is never created.
    EXPECT_FALSE(UserDataRule::holdsUserData(tree.home() / ".config/missing"));
}
