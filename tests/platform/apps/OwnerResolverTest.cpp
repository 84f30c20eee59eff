#include "platform/apps/LinuxOwnerResolver.h"
#include "support/FakeProgram.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// dpkg-query knowing three packages; like the real one on a merged-/usr system it knows
// mytool's program only as /bin/mytool.
constexpr const char* kDpkgQuery = R"sh(
if [ "$1" = "-S" ]; then
  shift; status=0
  for p in "$@"; do case "$p" in
    /usr/share/applications/org.gnome.Calculator.desktop) echo "gnome-calculator: $p" ;;
    /usr/share/applications/org.gnome.Shell.desktop)
      echo "diversion by x from: $p"; echo "gnome-shell, gnome-shell-common: $p" ;;
    /bin/mytool) echo "mytool:amd64: $p" ;;
    *) echo "dpkg-query: no path found matching pattern $p" >&2; status=1 ;;
  esac; done
  exit $status
fi
shift 2
for p in "$@"; do case "$p" in
  gnome-calculator) printf 'gnome-calculator\t43.0-1\t8123\toptional\tno\n' ;;
  gnome-shell) printf 'gnome-shell\t43.9-0\t9000\timportant\tno\n' ;;
  mytool) printf 'mytool\t2.1\t4\toptional\tyes\n' ;;
esac; done
)sh";

// In the order of the table's columns.
struct Expected { // NOLINT(clang-analyzer-optin.performance.Padding)
    const char* item;
    PackageOwner::Kind kind;
    const char* name;
    const char* installation;
    const char* version;
    bool essential;
};

} // namespace

// The item list mixes desktop entries from every packaging system with a bare program file and a
// loose AppImage, and each item's owner is checked against one row of cases.
TEST(LinuxOwnerResolver, FindsTheOwnerOfEveryKindOfEntry) {
    TempTree tree;
    FakePrograms programs(tree);
    // The fake answers -S with owner lines. These include a diversion line to skip, a
    // multi-package line whose first name counts, and an arch-qualified name. Unknown paths fail
    // with status 1. Its other mode prints tab-separated name, version, installed size, priority
    // and essential flag.
    programs.add("dpkg-query", kDpkgQuery);
    // Rows of id, version and installation, one for each Flatpak entry in the tree.
    programs.add("flatpak",
                 "printf 'org.example.Web\\t3.1\\tuser\\norg.example.Maps\\t1.0\\tsystem\\n'");
    // A header row, then spotify with version 1.2.3 and revision 80; the revision names the snap
    // file expected below.
    programs.add("snap", "printf 'Name Version Rev Tracking Publisher Notes\\nspotify 1.2.3 80 "
                         "latest/stable spotify -\\n'");
    tree.write("sysroot/usr/share/applications/org.gnome.Calculator.desktop",
               "[Desktop Entry]\nName=Calculator\n");
    tree.write("sysroot/usr/share/applications/org.gnome.Shell.desktop", "[Desktop Entry]\n");
    // The fake knows only /bin/mytool, so this file is found through its other merged-/usr
    // spelling.
    tree.write("sysroot/usr/bin/mytool");
    tree.write("home/.local/share/flatpak/exports/share/applications/org.example.Web.desktop",
               "[Desktop Entry]\nX-Flatpak=org.example.Web\n");
    tree.write("sysroot/var/lib/flatpak/exports/share/applications/org.example.Maps.desktop",
               "[Desktop Entry]\n");
    tree.write("sysroot/var/lib/snapd/desktop/applications/spotify_spotify.desktop",
               "[Desktop Entry]\nX-SnapInstanceName=spotify\n");
    tree.write("sysroot/var/lib/snapd/snaps/spotify_80.snap", "squash");
    tree.write("home/.local/share/applications/appimagekit_1-Tool.desktop",
               "[Desktop Entry]\nExec=/home/u/Applications/Tool.AppImage\nX-AppImage-Version=5\n");
    tree.write("home/.local/share/applications/mine.desktop", "[Desktop Entry]\nExec=mine\n");
    tree.write("home/Applications/Other.appimage");
    // A bracketed file name that no package owns, expected to come back with no owner.
    tree.write("sysroot/usr/share/applications/[odd].desktop", "[Desktop Entry]\n");

    // gnome-shell is expected essential although its essential column says no; its priority is
    // important. The two optional packages follow their essential column instead. Installation is
    // filled only for Flatpak.
    const Expected cases[] = {
        {"sysroot/usr/share/applications/org.gnome.Calculator.desktop", PackageOwner::Kind::Deb,
         "gnome-calculator", "", "43.0-1", false},
        {"sysroot/usr/share/applications/org.gnome.Shell.desktop", PackageOwner::Kind::Deb,
         "gnome-shell", "", "43.9-0", true},
        {"sysroot/usr/bin/mytool", PackageOwner::Kind::Deb, "mytool", "", "2.1", true},
        {"home/.local/share/flatpak/exports/share/applications/org.example.Web.desktop",
         PackageOwner::Kind::Flatpak, "org.example.Web", "user", "3.1", false},
        {"sysroot/var/lib/flatpak/exports/share/applications/org.example.Maps.desktop",
         PackageOwner::Kind::Flatpak, "org.example.Maps", "system", "1.0", false},
        {"sysroot/var/lib/snapd/desktop/applications/spotify_spotify.desktop",
         PackageOwner::Kind::Snap, "spotify", "", "1.2.3", false},
        {"home/.local/share/applications/appimagekit_1-Tool.desktop", PackageOwner::Kind::AppImage,
         "", "", "5", false},
        {"home/Applications/Other.appimage", PackageOwner::Kind::AppImage, "", "", "", false},
        {"home/.local/share/applications/mine.desktop", PackageOwner::Kind::None, "", "", "",
         false},
        {"sysroot/usr/share/applications/[odd].desktop", PackageOwner::Kind::None, "", "", "",
         false},
    };
    std::vector<std::filesystem::path> items;
    for (const auto& expected : cases) {
        items.push_back(tree.root() / expected.item);
    }
    // Owners come back index for index with the items.
    const auto owners = LinuxOwnerResolver().resolve(items);
    ASSERT_EQ(owners.size(), items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Expected& expected = cases[index];
        const PackageOwner& owner = owners[index];
        SCOPED_TRACE(expected.item);
        EXPECT_EQ(PackageOwner::kindName(owner.kind), PackageOwner::kindName(expected.kind));
        EXPECT_EQ(owner.name, expected.name);
        EXPECT_EQ(owner.installation, expected.installation);
        EXPECT_EQ(owner.version, expected.version);
        EXPECT_EQ(owner.essential, expected.essential);
    }
    // The fake's size column is in KiB, so 8123 becomes 8123 * 1024 bytes.
    EXPECT_EQ(owners[0].installedBytes, 8123u * 1024);
    // A user Flatpak's files start with its app folder under the home's flatpak data.
    EXPECT_EQ(owners[3].files.front(), tree.home() / ".local/share/flatpak/app/org.example.Web");
    EXPECT_EQ(owners[5].files.front(), tree.sysroot() / "var/lib/snapd/snaps/spotify_80.snap");
    // An AppImage entry's file is the image its Exec names, taken as written even though it lies
    // outside the tree.
    EXPECT_EQ(owners[6].files.front(), "/home/u/Applications/Tool.AppImage");
    // One question to the package database for all the items, not one per item.
    const std::string calls = programs.calls();
    // The first and last occurrence coincide only if -S was asked exactly once.
    EXPECT_EQ(calls.find("dpkg-query -S"), calls.rfind("dpkg-query -S")) << calls;
    EXPECT_EQ(calls.find(tree.home().string()), std::string::npos) << "home files are no package's";
}

TEST(LinuxOwnerResolver, AsksForBothSpellingsOfMergedUsrPaths) {
    // The given spelling comes first. /bin, /sbin and /lib64 pair with their /usr forms, while
    // /usr/share has no second spelling.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"/bin/ls", {"/bin/ls", "/usr/bin/ls"}},
        {"/usr/sbin/x", {"/usr/sbin/x", "/sbin/x"}},
        {"/usr/lib64/y", {"/usr/lib64/y", "/lib64/y"}},
        {"/usr/share/z", {"/usr/share/z"}},
    };
    for (const auto& [path, names] : cases) {
        EXPECT_EQ(LinuxOwnerResolver::spellings(path), names) << path;
    }
}

TEST(LinuxOwnerResolver, AnAppImageEntryOwnsItsProgramOnlyWhenThatIsTheImageFile) {
    TempTree tree;
    FakePrograms programs(tree);
    // No package owns anything here, so only the entries' own keys and Exec decide.
    programs.add("dpkg-query", "exit 1");
    struct Case {
        const char* exec;
        PackageOwner::Kind kind;
        std::vector<std::filesystem::path> files;
    };
    // A quoted Exec path with a space is unquoted before its extension is checked, and the
    // lowercase .appimage extension counts too. A relative Exec naming an image, with no
    // integration key, gives no owner.
    const Case cases[] = {
        {"Exec=\"/opt/My Apps/Tool.AppImage\" %U\nX-AppImage-Version=2\n",
         PackageOwner::Kind::AppImage,
         {"/opt/My Apps/Tool.AppImage"}},
        {"Exec=/home/u/Tool.appimage\n", PackageOwner::Kind::AppImage, {"/home/u/Tool.appimage"}},
        // Integration keys on an entry that starts a shared program or a bare command.
        {"Exec=/usr/bin/tool %F\nX-AppImage-Name=Tool\n", PackageOwner::Kind::AppImage, {}},
        {"Exec=tool\nX-AppImage-Version=1\n", PackageOwner::Kind::AppImage, {}},
        {"Exec=Tool.AppImage\n", PackageOwner::Kind::None, {}},
    };
    std::vector<std::filesystem::path> items;
    for (const auto& item : cases) {
        // Taking items.size() before each push names the entries e0 to e4.
        items.push_back(tree.write("home/.local/share/applications/e" +
                                       std::to_string(items.size()) + ".desktop",
                                   std::string("[Desktop Entry]\n") + item.exec));
    }
    const auto owners = LinuxOwnerResolver().resolve(items);
    ASSERT_EQ(owners.size(), items.size());
    for (std::size_t index = 0; index < items.size(); ++index) {
        SCOPED_TRACE(cases[index].exec);
        EXPECT_EQ(PackageOwner::kindName(owners[index].kind),
                  PackageOwner::kindName(cases[index].kind));
        // files holds the image only when Exec names one by path.
        EXPECT_EQ(owners[index].files, cases[index].files);
    }
}
