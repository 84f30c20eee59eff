/*
 * Tests where user and system folders resolve. An XDG variable counts only when it is absolute and
 * non-empty, otherwise a home-based default is used. System paths are prefixed with the fixture's
 * system root, which comes from TIDEWELL_SYSROOT. The Downloads folder and the other user folders
 * also come from quoted lines of user-dirs.dirs.
 */
#include "platform/base/Domains.h"

#include "support/TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Folder = Domains::Folder;
using Domain = Domains::Domain;

TEST(Domains, UserFoldersFollowXdgVariablesAndIgnoreRelativeOrEmptyOnes) {
    TempTree tree;
    EXPECT_EQ(Domains::cacheHome(), tree.home() / ".cache");
    tree.setEnv("XDG_CACHE_HOME", (tree.root() / "elsewhere").string());
    EXPECT_EQ(Domains::folders(Folder::Caches, Domain::User),
              std::vector<fs::path>{tree.root() / "elsewhere"});
    // A relative value is ignored and the default under home returns.
    tree.setEnv("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(Domains::cacheHome(), tree.home() / ".cache");
    tree.setEnv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Domains::configHome(), tree.home() / ".config");
    // User logs go to ~/.local/state and the user's trash to ~/.local/share/Trash.
    EXPECT_EQ(Domains::folders(Folder::Logs, Domain::User),
              std::vector<fs::path>{tree.home() / ".local/state"});
    EXPECT_EQ(Domains::folders(Folder::Trash, Domain::User),
              std::vector<fs::path>{tree.home() / ".local/share/Trash"});
}

TEST(Domains, SystemFoldersLieBelowTheSystemRoot) {
    TempTree tree;
    EXPECT_EQ(Domains::system("/var/cache"), tree.sysroot() / "var/cache");
    EXPECT_EQ(Domains::folders(Folder::Logs, Domain::Local),
              std::vector<fs::path>{tree.sysroot() / "var/log"});
    // There is no system Downloads folder, so the list is empty.
    EXPECT_TRUE(Domains::folders(Folder::Downloads, Domain::Local).empty());
    // The relative entry and the empty one after the trailing colon are dropped, leaving only the
    // absolute folder.
    tree.setEnv("XDG_DATA_DIRS", "relative:" + (tree.root() / "a").string() + ":");
    EXPECT_EQ(Domains::dataDirs(), std::vector<fs::path>{tree.root() / "a"});
    // An empty XDG_DATA_DIRS falls back to /usr/local/share then /usr/share. Each lies under the
    // system root and has applications appended.
    tree.setEnv("XDG_DATA_DIRS", "");
    EXPECT_EQ(Domains::folders(Folder::Applications, Domain::Local),
              (std::vector<fs::path>{tree.sysroot() / "usr/local/share/applications",
                                     tree.sysroot() / "usr/share/applications"}));
    // With an empty system root, system paths come back unchanged.
    tree.setEnv("TIDEWELL_SYSROOT", "");
    EXPECT_EQ(Domains::system("/var/log"), fs::path("/var/log"));
}

TEST(Domains, DownloadsFromUserDirsFile) {
    struct Case {
        const char* file;
        fs::path expected;
    };
    TempTree tree;
    // $HOME in a quoted value expands to the fixture home and an absolute value is kept. An
    // unquoted value, or a file with no download line, falls back to ~/Downloads.
    const Case cases[] = {
        {"# comment\nXDG_DOWNLOAD_DIR=\"$HOME/Téléchargements\"\n",
         tree.home() / "Téléchargements"},
        {"XDG_DOWNLOAD_DIR=\"/data/dl\"\n", "/data/dl"},
        {"XDG_DOWNLOAD_DIR=unquoted\n", tree.home() / "Downloads"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", tree.home() / "Downloads"},
    };
    for (const auto& c : cases) {
        tree.write("home/.config/user-dirs.dirs", c.file);
        EXPECT_EQ(Domains::downloads(), c.expected) << c.file;
    }
    fs::remove(tree.home() / ".config/user-dirs.dirs");
    EXPECT_EQ(Domains::folders(Folder::Downloads, Domain::User),
              std::vector<fs::path>{tree.home() / "Downloads"});
}

TEST(Domains, TheUserFoldersAreTheUsualOnesAndThoseUserDirsNames) {
    TempTree tree;
    tree.write("home/.config/user-dirs.dirs",
               "XDG_MUSIC_DIR=\"$HOME/Musik\"\nXDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
               "XDG_VIDEOS_DIR=\"/data/films\"\n");
    // The eight usual folders remain even where the file names another folder for the same kind
    // (Musik, /data/films), and the file's entries are added to them. Documents, named both ways,
    // counts once, giving 10.
    const auto folders = Domains::userFolders();
    for (const fs::path& folder :
         {tree.home() / "Desktop", tree.home() / "Documents", tree.home() / "Downloads",
          tree.home() / "Music", tree.home() / "Musik", tree.home() / "Pictures",
          tree.home() / "Public", tree.home() / "Templates", tree.home() / "Videos",
          fs::path("/data/films")}) {
        EXPECT_EQ(std::count(folders.begin(), folders.end(), folder), 1) << folder;
    }
    EXPECT_EQ(folders.size(), 10u);
}
