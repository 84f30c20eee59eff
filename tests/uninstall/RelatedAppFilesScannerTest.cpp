#include "uninstall/RelatedAppFilesScanner.h"

#include "support/FakeProgram.h"
#include "support/TempTree.h"
#include "uninstall/RelatedNameRule.h"

#include <gtest/gtest.h>

namespace {

struct Found {
    std::string path; // below the fixture's root
    bool ticked;
    bool operator==(const Found&) const = default;
};

std::vector<Found> found(const TempTree& tree, const RelatedAppFilesScanner::Items& items) {
    std::vector<Found> list;
    for (const auto& item : items) {
        list.push_back({item->filePath.substr(tree.root().string().size() + 1), item->ticked});
    }
    return list;
}

std::shared_ptr<AMAppItem> application(TempTree& tree, const std::string& id,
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
    for (const char* name : {"music_2.0_amd64.deb", "music.rpm", "Music.AppImage", "music.appimage",
                             "Music.flatpakref", "music.flatpak", "music_1.snap", "music.run"}) {
        EXPECT_TRUE(RelatedNameRule::isInstallerFile(name)) << name;
    }
    for (const char* name : {"Music-album.zip", "Music", "music.deb.txt", "music.runs"}) {
        EXPECT_FALSE(RelatedNameRule::isInstallerFile(name)) << name;
    }
}

TEST(RelatedAppFilesScanner, FindsTheLeftoversOfACommonWordApplicationAndNothingElse) {
    TempTree tree;
    const auto music = application(tree, "org.example.Music", "Music");
    tree.mkdir("home/.config/Music");
    tree.mkdir("home/.config/musicbrainz");
    tree.write("home/.config/org.example.Music/settings.ini", "x=1");
    tree.write("home/.cache/music/cover.jpg", "jpeg");
    tree.write("home/.local/state/Music.log", "log");
    tree.mkdir("home/.var/app/org.example.Music");
    tree.mkdir("home/.local/share/Music Player");
    tree.write("home/Downloads/Music-album.zip", "my own music");
    tree.write("home/Downloads/music_2.0_amd64.deb", "installer");
    tree.write("home/.local/share/Growl/Tickets/Music.growlTicket.bak", "t");
    tree.write("sysroot/var/cache/music/index", "i");

    const std::vector<RelatedAppFilesScanner::Names> others = {{"Music Player", "music-player"}};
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
    EXPECT_EQ(items[2]->bytes, 3u);
    EXPECT_TRUE(items[2]->found.item.has_value());
}

TEST(RelatedAppFilesScanner, NamesWithBlanksAndIdsAndAnEntryFoundTwiceListedOnce) {
    TempTree tree;
    const auto chrome = application(tree, "google-chrome", "Google Chrome");
    const auto inkscape = application(tree, "inkscape", "Inkscape");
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
    item->owner.kind = PackageOwner::Kind::AppImage;
    item->owner.files = {image};
    tree.mkdir("home/.config/Tool");
    EXPECT_EQ(
        found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*item, {})),
        (std::vector<Found>{{"home/.local/share/applications/appimagekit_1-Tool.desktop", true},
                            {"home/Applications/Tool.AppImage", true},
                            {"home/.config/Tool", true}}));

    item->bundleID.clear();
    EXPECT_EQ(RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*item, {}).size(), 2u);
}

TEST(RelatedAppFilesScanner, AMachineWideEntryAPackageInstalledIsNoLeftover) {
    TempTree tree;
    FakePrograms programs(tree);
    // /var/cache/man is man-db's; /var/log/man.old belongs to nobody.
    programs.add("dpkg-query", R"sh(
[ "$1" = "-S" ] || exit 0
shift; status=1
for p in "$@"; do case "$p" in
  /var/cache/man) echo "man-db: $p"; status=0 ;;
  *) echo "dpkg-query: no path found matching pattern $p" >&2 ;;
esac; done
exit $status
)sh");
    const auto man = application(tree, "man-viewer", "Man");
    tree.write("sysroot/var/cache/man/index.db", "db");
    tree.write("sysroot/var/log/man.old", "log");
    tree.write("home/.cache/man/pages", "p");

    const std::vector<Found> expected = {
        {"home/.local/share/applications/man-viewer.desktop", true},
        {"home/.cache/man", true},
        {"sysroot/var/log/man.old", true},
    };
    EXPECT_EQ(found(tree, RelatedAppFilesScanner::relatedFilesToApplicationAtPath(*man, {})),
              expected);
}
