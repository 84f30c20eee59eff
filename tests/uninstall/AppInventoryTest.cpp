/*
 * Tests AppInventory::listAll inside a TempTree that holds a home and a system root, with
 * FakePrograms scripts installed under the names dpkg-query, flatpak and snap. Argument 0 lists
 * desktop-entry applications with owner kind and version, 1 lists widgets found through
 * metadata.json folders, and 2 lists plugins. listed turns each item into "id kind version", so a
 * whole listing is checked in one expectation; an empty version leaves a trailing blank.
 */
#include "uninstall/AppInventory.h"

#include "support/FakeProgram.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// With -S the script maps the three desktop file paths to package names. Otherwise it drops two
// leading arguments and prints tab-separated fields for each known package, marking xterm as
// important. Only the calculator entry appears in the expected listing.
constexpr const char* kDpkgQuery = R"sh(
if [ "$1" = "-S" ]; then
  shift
  for p in "$@"; do case "$p" in
    */org.gnome.Calculator.desktop) echo "gnome-calculator: $p" ;;
    */org.gnome.Nautilus.desktop) echo "nautilus: $p" ;;
    */xterm.desktop) echo "xterm: $p" ;;
  esac; done
  exit 0
fi
shift 2
for p in "$@"; do case "$p" in
  gnome-calculator) printf 'gnome-calculator\t43.0\t100\toptional\tno\n' ;;
  nautilus) printf 'nautilus\t43.2\t100\toptional\tno\n' ;;
  xterm) printf 'xterm\t379\t100\timportant\tno\n' ;;
esac; done
)sh";

// Builds a minimal application entry; extra defaults to an Exec line, and callers pass their own
// keys instead.
std::string entry(const std::string& name, const std::string& extra = "Exec=x\n") {
    return "[Desktop Entry]\nType=Application\nName=" + name + "\n" + extra;
}

std::vector<std::string> listed(const AppInventory::Items& items) {
    std::vector<std::string> rows;
    for (const auto& item : items) {
        rows.push_back(item->bundleID + " " +
                       std::string(PackageOwner::kindName(item->owner.kind)) + " " +
                       item->bundleVersion);
    }
    return rows;
}

} // namespace

TEST(AppInventory, ListsEachApplicationOnceWithItsOwnerAndLeavesOutHiddenAndSystemOnes) {
    TempTree tree;
    FakePrograms programs(tree);
    programs.add("dpkg-query", kDpkgQuery);
    // The same flatpak id is reported twice, user at 3.1 and system at 3.0; the listing holds it
    // once, as 3.1.
    programs.add("flatpak",
                 "printf 'org.example.Web\\t3.1\\tuser\\norg.example.Web\\t3.0\\tsystem\\n'");
    // The snap output starts with a header line, and only the package row under it is listed.
    programs.add("snap", "printf 'Name Version Rev\\nspotify 1.2 80\\n'");
    const std::string userExports = (tree.home() / ".local/share/flatpak/exports/share").string();
    const std::string systemExports = (tree.sysroot() / "var/lib/flatpak/exports/share").string();
    // Search order: user flatpak exports, system flatpak exports, the snap desktop folder, then
    // usr/share.
    tree.setEnv("XDG_DATA_DIRS", userExports + ":" + systemExports + ":" +
                                     (tree.sysroot() / "var/lib/snapd/desktop").string() + ":" +
                                     (tree.sysroot() / "usr/share").string());
    // The image with an entry is listed by the entry's file name, with X-AppImage-Version 5. The
    // image with no entry is listed by its file stem with an empty version.
    const auto image = tree.write("home/Applications/Tool.AppImage", "ELF");
    tree.write("home/.local/share/applications/appimagekit_1-Tool.desktop",
               entry("Tool", "Exec=" + image.string() + "\nX-AppImage-Version=5\n"));
    tree.write("home/Applications/Other.AppImage", "ELF");
    tree.write("home/.local/share/flatpak/exports/share/applications/org.example.Web.desktop",
               entry("Web", "X-Flatpak=org.example.Web\n"));
    tree.write("sysroot/var/lib/flatpak/exports/share/applications/org.example.Web.desktop",
               entry("Web", "X-Flatpak=org.example.Web\n"));
    tree.write("sysroot/var/lib/snapd/desktop/applications/spotify_spotify.desktop",
               entry("Spotify", "X-SnapInstanceName=spotify\n"));
    const std::string apps = "sysroot/usr/share/applications/";
    tree.write(apps + "org.gnome.Calculator.desktop", entry("Calculator"));
    tree.write(apps + "org.gnome.Nautilus.desktop", entry("Files"));
    tree.write(apps + "xterm.desktop", entry("XTerm"));
    // The expected listing leaves out the hidden, NoDisplay and Link entries, and also
    // "UPPER.DESKTOP". An entry in a subfolder is listed under its own file stem, even inside a
    // folder named "Tool.DESKTOP".
    tree.write(apps + "hidden.desktop", entry("Hidden", "Hidden=true\n"));
    tree.write(apps + "menuless.desktop", entry("Menuless", "NoDisplay=true\n"));
    tree.write(apps + "link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=x\n");
    tree.write(apps + "kde4/nested.desktop", entry("Nested"));
    tree.write(apps + "Tool.DESKTOP/inner.desktop", entry("Inner"));
    tree.write(apps + "UPPER.DESKTOP", entry("Upper"));
    tree.write(apps + "mine.desktop", entry("Mine"));
    // A user's copy hides the system's entry of the same ID.
    tree.write("home/.local/share/applications/mine.desktop", entry("Mine", "Hidden=true\n"));
    // A link back to the parent makes a loop; "nested" is still listed exactly once.
    tree.symlink("..", apps + "kde4/loop");

    EXPECT_EQ(
        listed(AppInventory::listAll(0)),
        (std::vector<std::string>{"appimagekit_1-Tool appimage 5", "Other appimage ",
                                  "org.example.Web flatpak 3.1", "spotify snap 1.2", "inner none ",
                                  "nested none ", "org.gnome.Calculator deb 43.0"}));
}

TEST(AppInventory, LeavesOutEntriesTheCurrentDesktopWouldNotShow) {
    TempTree tree;
    // The variable holds a colon-separated list; an entry shows if any listed name passes
    // OnlyShowIn and none is caught by NotShowIn.
    tree.setEnv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const std::string apps = "home/.local/share/applications/";
    tree.write(apps + "gnome-only.desktop", entry("A", "OnlyShowIn=GNOME;\n"));
    tree.write(apps + "kde-only.desktop", entry("B", "OnlyShowIn=KDE;LXQt;\n"));
    tree.write(apps + "not-gnome.desktop", entry("C", "NotShowIn=Unity;GNOME;\n"));
    tree.write(apps + "not-xfce.desktop", entry("D", "NotShowIn=XFCE;\n"));
    // The user's KDE-only copy hides the system's entry of the same ID in this session too.
    tree.write(apps + "shared.desktop", entry("E", "OnlyShowIn=KDE;\n"));
    // Only the user's KDE-only copy counts for the "shared" ID, so neither copy is listed.
    tree.write("sysroot/usr/share/applications/shared.desktop", entry("E"));

    EXPECT_EQ(listed(AppInventory::listAll(0)),
              (std::vector<std::string>{"gnome-only none ", "not-xfce none "}));
}

TEST(AppInventory, WidgetsAndPluginsComeWithTheirMetadata) {
    TempTree tree;
    // A numeric version, 3, comes back as the string "3".
    tree.write("home/.local/share/gnome-shell/extensions/dash@example.org/metadata.json",
               R"({"uuid": "dash@example.org", "name": "Dash", "version": 3})");
    // Here id, name and version are read from the nested KPlugin object.
    tree.write("sysroot/usr/share/plasma/plasmoids/org.example.clock/metadata.json",
               R"({"KPlugin": {"Id": "org.example.clock", "Name": "Clock", "Version": "1.1"}})");
    // Unparsable metadata still yields a widget, named after its folder, listed between the other
    // two.
    tree.write("sysroot/usr/share/plasma/plasmoids/broken/metadata.json", "{not json");
    // A plain file in the extensions folder is not a widget; only the three folders are counted.
    tree.write("home/.local/share/gnome-shell/extensions/stray-file", "");
    tree.write("home/.local/share/thumbnailers/raw.thumbnailer", "[Thumbnailer Entry]\n");
    tree.write("home/.config/GIMP/2.10/plug-ins/resynth/resynth.py", "");

    const auto widgets = AppInventory::listAll(1);
    ASSERT_EQ(widgets.size(), 3u);
    EXPECT_EQ(widgets[0]->name, "Dash");
    EXPECT_EQ(widgets[0]->bundleVersion, "3");
    EXPECT_EQ(widgets[1]->name, "broken");
    EXPECT_EQ(widgets[2]->bundleID, "org.example.clock");
    EXPECT_EQ(widgets[2]->bundleVersion, "1.1");
    // Plugins are named by thumbnailer file name and by plug-in folder name.
    const auto plugins = AppInventory::listAll(2);
    ASSERT_EQ(plugins.size(), 2u);
    EXPECT_EQ(plugins[0]->name, "raw.thumbnailer");
    EXPECT_EQ(plugins[1]->name, "resynth");
}
