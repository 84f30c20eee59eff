/*
 * Tests RelatedNameRule and RelatedAppFilesScanner. RelatedNameRule decides whether a file name
 * belongs to an application name. RelatedAppFilesScanner builds an AppItem from a desktop entry
 * with constructItem and, with relatedFilesToApplicationAtPath, lists that entry first and then
 * the leftovers it finds in a TempTree home and system root, each with a ticked default. found
 * strips the fixture root so expectations read as relative paths. Cases cover shared folders,
 * other applications' files, package-owned system paths, user data left unticked and the program
 * an entry starts.
 */
#include "uninstall/RelatedAppFilesScanner.h"

#include "support/FakeProgram.h"
#include "support/TempTree.h"
#include "uninstall/RelatedNameRule.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A defaulted == lets whole vectors of results be compared with EXPECT_EQ.
struct Found {
    std::string path; // below the fixture's root
    bool ticked;
    bool operator==(const Found&) const = default;
};

std::vector<Found> found(const TempTree& tree, const RelatedAppFilesScanner::Items& items) {
    std::vector<Found> list;
    for (const auto& item : items) {
        // Drops the root and its separator; every returned path must lie below the root, or substr
        // would cut wrongly or throw.
        list.push_back({item->filePath.substr(tree.root().string().size() + 1), item->ticked});
    }
    return list;
}

// The entry also carries a German Name, so a test can show that folders are matched by the
// untranslated name. Exec is the bare id.
std::shared_ptr<AppItem> application(TempTree& tree, const std::string& id,
                                     const std::string& name) {
    const auto entry = tree.write("home/.local/share/applications/" + id + ".desktop",
                                  "[Desktop Entry]\nType=Application\nName=" + name +
                                      "\nName[de]=Übersetzt\nExec=" + id + "\n");
    return RelatedAppFilesScanner::constructItem(entry.string(), 0);
}

} // namespace

TEST(RelatedNameRule, AnEntryBelongsByItsWholeNameOrANameFollowedByASeparator) {
    struct Case {
        const char* entry;
        const char* name;
        bool matches;
    };
    // Matching ignores case and accepts the whole name or the name followed by a dot, dash,
    // underscore or blank. "Musical" fails because a letter follows. Blanks inside the name are
    // optional, as the two-word rows show. A two-letter name matches only as the whole entry: "ab"
    // matches, "ab.conf" does not. An empty or blank name matches nothing.
    const Case cases[] = {
        {"Music", "Music", true},
        {"music", "Music", true},
        {"Music-album.zip", "Music", true},
        {"music_2.0_amd64.deb", "Music", true},
        {"Music.conf", "Music", true},
        {"Music Player", "Music", true},
        {"musicbrainz", "Music", false},
        {"Musical", "Music", false},
        {"Google Chrome", "Google Chrome", true},
        {"GoogleChrome", "Google Chrome", true},
        {"google chrome.log", "Google Chrome", true},
        {"googlechrome-beta", "Google Chrome", true},
        {"Google", "Google Chrome", false},
        {"org.gnome.Maps.json", "org.gnome.Maps", true},
        {"ab", "AB", true},
        {"ab.conf", "ab", false},
        {"a b", "ab", true},
        {"anything", "", false},
        {"", "", false},
        {"x", " ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelatedNameRule::matches(c.entry, c.name), c.matches)
            << '"' << c.entry << "\" for \"" << c.name << '"';
    }
}

TEST(RelatedNameRule, OnlyInstallersCountInTheDownloadsFolder) {
    // Installer extensions match in any case, as "Music.AppImage" and "music.appimage" show.
    for (const char* name : {"music_2.0_amd64.deb", "music.rpm", "Music.AppImage", "music.appimage",
                             "Music.flatpakref", "music.flatpak", "music_1.snap", "music.run"}) {
        EXPECT_TRUE(RelatedNameRule::isInstallerFile(name)) << name;
    }
    // The extension must end the name: "music.deb.txt" and "music.runs" are not installers, and
    // neither is an archive.
    for (const char* name : {"Music-album.zip", "Music", "music.deb.txt", "music.runs"}) {
        EXPECT_FALSE(RelatedNameRule::isInstallerFile(name)) << name;
    }
}

TEST(RelatedAppFilesScanner, FindsTheLeftoversOfACommonWordApplicationAndNothingElse) {
    TempTree tree;
    const auto music = application(tree, "org.example.Music", "Music");
    // "musicbrainz" sits beside "Music" but is never listed.
    tree.mkdir("home/.config/Music");
    tree.mkdir("home/.config/musicbrainz");
    tree.write("home/.config/org.example.Music/settings.ini", "x=1");
    tree.write("home/.cache/music/cover.jpg", "jpeg");
    tree.write("home/.local/state/Music.log", "log");
    tree.mkdir("home/.var/app/org.example.Music");
    tree.mkdir("home/.local/share/Music Player");
    // In Downloads only the .deb counts, so the album archive stays out.
    tree.write("home/Downloads/Music-album.zip", "my own music");
    tree.write("home/Downloads/music_2.0_amd64.deb", "installer");
    tree.write("home/.local/share/Growl/Tickets/Music.growlTicket.bak", "t");
    tree.write("sysroot/var/cache/music/index", "i");

    // Another application whose name also matches "Music Player"; its folder is still found but
    // starts unticked.
    const std::vector<RelatedAppFilesScanner::Names> others = {
        {"Music Player", "music-player", {}}};
    const auto items = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*music, others);
    const std::vector<Found> expected = {
        {"home/.local/share/applications/org.example.Music.desktop", true},
        {"home/.config/Music", true},
        {"home/.config/org.example.Music", true},
        {"home/.cache/music", true},
        {"sysroot/var/cache/music", true},
        {"home/.local/state/Music.log", true},
        {"home/.var/app/org.example.Music", true},
        // Also the leftover of another listed application: the user decides.
        {"home/.local/share/Music Player", false},
        {"home/Downloads/music_2.0_amd64.deb", true},
        {"home/.local/share/Growl/Tickets/Music.growlTicket.bak", true},
    };
    EXPECT_EQ(found(tree, items), expected);
    // items[2] is the id-named config folder. Its size is the 3 bytes of "x=1" inside, and it
    // carries a found item.
    EXPECT_EQ(items[2]->bytes, 3u);
    EXPECT_TRUE(items[2]->found.item.has_value());
}

TEST(RelatedAppFilesScanner, NamesWithBlanksAndIdsAndAnEntryFoundTwiceListedOnce) {
    TempTree tree;
    const auto chrome = application(tree, "google-chrome", "Google Chrome");
    const auto inkscape = application(tree, "inkscape", "Inkscape");
    // For the two-word name, the id folder and both blank and joined spellings are found, while
    // "Google" alone is not. The other application's config folder is never offered.
    tree.mkdir("home/.config/google-chrome");
    tree.mkdir("home/.cache/Google Chrome");
    tree.mkdir("home/.local/share/GoogleChrome");
    tree.mkdir("home/.local/share/Google");
    tree.mkdir("home/.config/inkscape");

    EXPECT_EQ(found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*chrome, {})),
              (std::vector<Found>{{"home/.local/share/applications/google-chrome.desktop", true},
                                  {"home/.config/google-chrome", true},
                                  {"home/.cache/Google Chrome", true},
                                  {"home/.local/share/GoogleChrome", true}}));
    // The untranslated name is the one folders are named after.
    tree.setEnv("LANG", "de_DE.UTF-8");
    const auto again = RelatedAppFilesScanner::constructItem(inkscape->filePath, 0);
    EXPECT_EQ(again->name, "Übersetzt");
    EXPECT_EQ(found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*again, {})),
              (std::vector<Found>{{"home/.local/share/applications/inkscape.desktop", true},
                                  {"home/.config/inkscape", true}}));
}

TEST(RelatedAppFilesScanner, AnAppImageBringsItsFileAndAnItemWithoutIdOnlyItself) {
    TempTree tree;
    const auto image = tree.write("home/Applications/Tool.AppImage", "ELF");
    auto item = RelatedAppFilesScanner::constructItem(
        tree.write("home/.local/share/applications/appimagekit_1-Tool.desktop",
                   "[Desktop Entry]\nType=Application\nName=Tool\nExec=" + image.string() + "\n")
            .string(),
        0);
    // An AppImage owner's files are offered right after the entry, before the folders matched by
    // name.
    item->owner.kind = PackageOwner::Kind::AppImage;
    item->owner.files = {image};
    tree.mkdir("home/.config/Tool");
    EXPECT_EQ(
        found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*item, {})),
        (std::vector<Found>{{"home/.local/share/applications/appimagekit_1-Tool.desktop", true},
                            {"home/Applications/Tool.AppImage", true},
                            {"home/.config/Tool", true}}));

    // With no bundle id, only the entry and the image file remain; the name-matched config folder
    // is no longer found.
    item->bundleID.clear();
    EXPECT_EQ(RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*item, {}).size(), 2u);
}

// The folders every application shares, each with a file of somebody else's inside.
void sharedFolders(TempTree& tree) {
    // Each shared folder holds a file belonging to something else, so listing one as a leftover
    // would take that file with it.
    for (const char* file :
         {"home/.local/share/applications/other.desktop", "home/.local/share/fonts/a.ttf",
          "home/.local/share/keyrings/login.keyring", "home/.local/share/Trash/files/old.txt",
          "home/.local/share/icons/hicolor/48x48/apps/other.png",
          "home/.local/share/recently-used.xbel", "home/.config/autostart/other.desktop",
          "home/.config/menus/applications.menu", "home/.cache/thumbnails/normal/1.png",
          "home/.local/share/Pictures/holiday.jpg",
          "sysroot/usr/local/share/applications/other.desktop",
          "sysroot/usr/local/share/fonts/b.ttf", "sysroot/etc/xdg/autostart/other.desktop",
          "sysroot/var/cache/fontconfig/cache-1"}) {
        tree.write(file, "not the application's");
    }
    // Points the user's pictures folder into .local/share, so "Pictures" is a user folder there
    // too.
    tree.write("home/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/.local/share/Pictures\"\n");
}

TEST(RelatedAppFilesScanner, ASharedFolderIsNoLeftoverWhateverTheApplicationIsCalled) {
    struct Case {
        const char* id;
        const char* name;
        std::vector<Found> expected; // after the item itself
    };
    // An application named like a shared folder gets nothing beyond its own entry.
    const std::vector<Case> cases = {
        {"applications", "Applications", {}},
        {"fonts", "Fonts", {}},
        {"Keyrings", "Keyrings", {}},
        {"trash", "Trash", {}},
        {"icons", "Icons", {}},
        {"autostart", "Autostart", {}},
        {"thumbnails", "Thumbnails", {}},
        {"menus", "Menus", {}},
        {"recently-used", "Recently Used", {}},
        {"fontconfig", "Fontconfig", {}},
        {"pictures", "Pictures", {}},
        // A generic name names nothing; the id-named folder is the application's own.
        {"org.gnome.Fonts", "Fonts", {{"home/.config/org.gnome.Fonts", true}}},
        {"org.gnome.Settings", "Settings", {{"home/.cache/org.gnome.Settings", true}}},
    };
    for (const Case& c : cases) {
        TempTree tree;
        sharedFolders(tree);
        // These folders and files exist in every case; only the matching id cases may list a
        // folder, and the two loose files never appear.
        tree.mkdir("home/.config/org.gnome.Fonts");
        tree.mkdir("home/.cache/org.gnome.Settings");
        tree.write("home/.config/settings.ini", "somebody's");
        tree.write("home/.config/fonts.conf", "somebody's");
        const auto item = application(tree, c.id, c.name);
        auto expected = c.expected;
        expected.insert(expected.begin(),
                        {"home/.local/share/applications/" + std::string(c.id) + ".desktop", true});
        EXPECT_EQ(found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*item, {})),
                  expected)
            << c.name;
    }
}

TEST(RelatedAppFilesScanner, AFolderHoldingAnotherApplicationsFilesIsNoLeftover) {
    TempTree tree;
    const auto tool = application(tree, "tool", "Tool");
    // The tool's data folder holds another application's image, so it is left out while the config
    // folder is kept.
    const auto other = tree.write("home/.local/share/Tool/apps/Other.AppImage", "ELF other");
    tree.write("home/.config/Tool/settings.ini", "[main]");
    RelatedAppFilesScanner::Names otherNames{"Other", "other", {other}};
    EXPECT_EQ(
        found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*tool, {otherNames})),
        (std::vector<Found>{{"home/.local/share/applications/tool.desktop", true},
                            {"home/.config/Tool", true}}));
}

TEST(RelatedAppFilesScanner, AMachineWideEntryAPackageInstalledIsNoLeftover) {
    TempTree tree;
    FakePrograms programs(tree);
    // /var/cache/cups is the print server's; /var/log/cups.old belongs to nobody.
    programs.add("dpkg-query", R"sh(
[ "$1" = "-S" ] || exit 0
shift; status=1
for p in "$@"; do case "$p" in
  /var/cache/cups) echo "cups-daemon: $p"; status=0 ;;
  *) echo "dpkg-query: no path found matching pattern $p" >&2 ;;
esac; done
exit $status
)sh");
    const auto cups = application(tree, "cups-viewer", "Cups");
    tree.write("sysroot/var/cache/cups/job.cache", "db");
    tree.write("sysroot/var/log/cups.old", "log");
    tree.write("home/.cache/cups/queue", "p");

    // The package-owned system cache is dropped, while the unowned old log and the home cache
    // stay.
    const std::vector<Found> expected = {
        {"home/.local/share/applications/cups-viewer.desktop", true},
        {"home/.cache/cups", true},
        {"sysroot/var/log/cups.old", true},
    };
    EXPECT_EQ(found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*cups, {})),
              expected);
}

TEST(RelatedAppFilesScanner, TheUsersDataStartsUntickedWhileCachesAndLogsAreTicked) {
    TempTree tree;
    const auto chromium = application(tree, "chromium", "Chromium");
    tree.write("home/.config/chromium/Default/Login Data", "logins");
    tree.write("home/.config/chromium-flags.conf", "--flag");
    tree.write("home/.cache/chromium/Default/Cache/index.db", "cache");
    tree.write("home/.local/state/chromium/history.db", "log");
    const auto items = RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*chromium, {});
    // The config folder is the user's data and starts unticked. The loose flags file, the cache
    // and the state folder are ticked, even though the state folder holds a history file.
    const std::vector<Found> expected = {
        {"home/.local/share/applications/chromium.desktop", true},
        {"home/.config/chromium", false},
        {"home/.config/chromium-flags.conf", true},
        {"home/.cache/chromium", true},
        {"home/.local/state/chromium", true},
    };
    EXPECT_EQ(found(tree, items), expected);
    std::vector<bool> data;
    for (const auto& item : items) {
        data.push_back(item->holdsUserData);
    }
    // holdsUserData is true only for that config folder.
    EXPECT_EQ(data, (std::vector<bool>{false, true, false, false, false}));
}

TEST(RelatedAppFilesScanner, OffersTheProgramAnEntryStartsOnlyWhenItIsTheApplicationsOwn) {
    struct Case {
        const char* what;
        std::string exec;
        std::function<void(TempTree&)> arrange = {};
        std::vector<Found> program = {}; // offered after the entry
        bool appImageEntry = false;
    };
    const Found skygame{"home/.local/bin/skygame", true};
    // Only three cases offer the program: a direct path under ~/.local/bin with arguments, a bare
    // name found on PATH behind an env prefix and a field code, and an integration tool's entry,
    // whose program starts unticked. A program outside that folder, a link, a file with a second
    // hard link, or one another entry starts, even a hidden or autostart one, is not offered.
    const std::vector<Case> cases = {
        {"a path", "/HOME/.local/bin/skygame --fullscreen", {}, {skygame}},
        {"a name found on PATH",
         "env LANG=C skygame %U",
         [](TempTree& tree) { tree.setEnv("PATH", (tree.home() / ".local/bin").string()); },
         {skygame}},
        {"a program outside ~/.local/bin", "/HOME/bin/skygame",
         [](TempTree& tree) {
             tree.write("home/bin/skygame", "#!/bin/sh\n");
             std::filesystem::permissions(tree.home() / "bin/skygame",
                                          std::filesystem::perms(0755));
         }},
        {"a link in ~/.local/bin", "/HOME/.local/bin/skylink",
         [](TempTree& tree) {
             tree.symlink((tree.home() / ".local/bin/skygame").string(), "home/.local/bin/skylink");
         }},
        {"a file with a second hard link", "/HOME/.local/bin/skygame",
         [](TempTree& tree) {
             std::filesystem::create_hard_link(tree.home() / ".local/bin/skygame",
                                               tree.home() / "skygame-copy");
         }},
        {"a program another menu entry starts, hidden or not", "/HOME/.local/bin/skygame",
         [](TempTree& tree) {
             tree.write("sysroot/usr/share/applications/games/sky-editor.desktop",
                        "[Desktop Entry]\nType=Application\nName=Sky Editor\nNoDisplay=true\n"
                        "Exec=" +
                            (tree.home() / ".local/bin/skygame").string() + " --editor\n");
         }},
        {"a program an autostart entry starts", "/HOME/.local/bin/skygame",
         [](TempTree& tree) {
             tree.write("home/.config/autostart/sky-updater.desktop",
                        "[Desktop Entry]\nType=Application\nName=Updater\nTryExec=" +
                            (tree.home() / ".local/bin/skygame").string() + "\nExec=sh\n");
         }},
        {"an integration tool's entry",
         "/HOME/.local/bin/skygame",
         {},
         {{"home/.local/bin/skygame", false}},
         true},
    };
    for (const Case& c : cases) {
        TempTree tree;
        // Every case starts with the same executable program, which arrange then links, copies or
        // refers to.
        tree.write("home/.local/bin/skygame", "ELF game");
        std::filesystem::permissions(tree.home() / ".local/bin/skygame",
                                     std::filesystem::perms(0755));
        std::string exec = c.exec;
        // Replaces the first "/HOME" with the fixture's home, so Exec can name files inside it.
        if (const auto at = exec.find("/HOME"); at != std::string::npos) {
            exec.replace(at, 5, tree.home().string());
        }
        if (c.arrange) {
            c.arrange(tree);
        }
        // The entry is written after arrange, so any other entries and links already exist when
        // the item is built.
        const auto entry =
            tree.write("home/.local/share/applications/skygame.desktop",
                       "[Desktop Entry]\nType=Application\nName=SkyGame\nExec=" + exec + "\n");
        auto item = RelatedAppFilesScanner::constructItem(entry.string(), 0);
        if (c.appImageEntry) {
            item->owner.kind = PackageOwner::Kind::AppImage;
        }
        auto expected = c.program;
        expected.insert(expected.begin(), {"home/.local/share/applications/skygame.desktop", true});
        EXPECT_EQ(found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*item, {})),
                  expected)
            << c.what;
    }
}
