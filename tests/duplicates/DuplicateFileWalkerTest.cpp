/*
 * Walks temporary directory trees with DuplicateFileWalker and checks which files and bundles
 * getListAtPath returns under its hidden-file, application-folder, system-folder and size-limit
 * settings. It also checks the static path tests, the order of results when several threads walk,
 * hard links taken once, and mount points left alone. The walk and walkedFiles helpers turn the
 * walker's FileItems into sorted paths relative to the root, so whole results compare as lists.
 * The mount tests run inside Jail and are skipped when Jail::unavailable gives a reason.
 */
#include "duplicates/DuplicateFileWalker.h"

#include "duplicates/DuplicateSearch.h"
#include "support/Jail.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Result of one walk: whether getListAtPath succeeded, the files sorted, and the bundles in the
// order the walker gave them.
struct Walk {
    bool ok = false;
    std::vector<std::string> files; // relative to the root
    std::vector<std::string> bundles;
};

// By default the limit is 0 and application folders are searched. Only files are sorted; callers
// sort bundles themselves when order matters.
Walk walk(const fs::path& root, bool hidden, std::uint64_t limit = 0, bool appFolders = true) {
    DuplicateFileWalker walker;
    walker.setM_bSearchHiddenFile(hidden);
    walker.setM_bSearchAppFolders(appFolders);
    FileItems files;
    std::vector<std::string> bundles;
    Walk result;
    result.ok = walker.getListAtPath(root.string(), files, bundles, limit);
    for (const auto& file : files) {
        result.files.push_back(fs::path(file->filePathName).lexically_relative(root).string());
    }
    for (const auto& bundle : bundles) {
        result.bundles.push_back(fs::path(bundle).lexically_relative(root).string());
    }
    std::sort(result.files.begin(), result.files.end());
    return result;
}

} // namespace

TEST(DuplicateFileWalker, TableOfWalkRules) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    tree.write("root/one-byte", "x");
    // With the default limit of 0 this empty file is never listed: a file must be larger than the
    // limit, and 0 is not above 0.
    tree.write("root/empty");
    tree.write("root/a/.git/config", "x");
    tree.write("root/a/.profile", "x");
    tree.write("root/a/visible.txt", "x");
    tree.write("root/Tools/Foo.app/Contents/MacOS/Foo", "x");
    tree.write("root/Foo.app/Contents/Library/Bar.app/x", "x");
    tree.write("root/Notes.APP/readme", "x");
    tree.write("root/elsewhere-target/inside.txt", "x");
    ::mkfifo((root / "a/pipe").c_str(), 0600);
    // No link is taken or followed, whatever it points at and however deep it lies.
    tree.symlink((tree.root() / "outside").string(), "root/link-to-outside");
    tree.write("outside/through-top-link.txt", "x");
    // The folder behind this link is also reached directly, so elsewhere-target/inside.txt appears
    // once, by its real path.
    tree.symlink("elsewhere-target", "root/link-to-folder-inside");
    tree.symlink("one-byte", "root/link-to-file");
    tree.symlink("../one-byte", "root/a/deep-link-to-file");
    tree.symlink((tree.root() / "outside").string(), "root/a/deep-link");
    tree.symlink("/nonexistent", "root/broken");

    // With hidden off, the .git and .profile files drop out, the three .app folders come back as
    // bundles with none of their contents among the files, and no link or its target is taken.
    const Walk hiddenOff = walk(root, false);
    EXPECT_TRUE(hiddenOff.ok);
    EXPECT_EQ(hiddenOff.files, (std::vector<std::string>{
                                   "a/visible.txt", "elsewhere-target/inside.txt", "one-byte"}));
    std::vector<std::string> bundles = hiddenOff.bundles;
    std::sort(bundles.begin(), bundles.end());
    // The suffix is matched without case, so Notes.APP counts; Bar.app inside Foo.app is not
    // reported on its own.
    EXPECT_EQ(bundles, (std::vector<std::string>{"Foo.app", "Notes.APP", "Tools/Foo.app"}));

    // Turning hidden files on adds exactly the two hidden files and nothing else.
    const Walk hiddenOn = walk(root, true);
    EXPECT_EQ(hiddenOn.files,
              (std::vector<std::string>{"a/.git/config", "a/.profile", "a/visible.txt",
                                        "elsewhere-target/inside.txt", "one-byte"}));
}

// A home's own files are compared; what programs keep for themselves is left out unless the
// user asks for it: hidden entries, and the XDG folders wherever the variables put them.
TEST(DuplicateFileWalker, ApplicationDataOfAHomeIsLeftOutUnlessAskedFor) {
    TempTree tree;
    // XDG_DATA_HOME points at ~/AppData, a folder with no leading dot, so only the
    // application-folder rule can leave it out.
    tree.setEnv("XDG_DATA_HOME", (tree.home() / "AppData").string());
    tree.setEnv("XDG_CONFIG_HOME", ""); // empty: the default ~/.config
    struct Case {
        const char* path; // below the home
        bool ownFile;
    };
    const Case cases[] = {
        {"Photos/holiday.jpg", true},
        {"Photos/.thumbs/holiday.jpg", false},
        {".profile", false},
        {".mozilla/firefox/abc.default/cookies.sqlite-shm", false},
        {".config/google-chrome/Default/Login Data", false},
        {".cache/app/CURRENT", false},
        {"AppData/app/leveldb/MANIFEST-000001", false},
        // Only the folder itself is the programs': one of the same name elsewhere is not.
        {"Documents/AppData/notes.txt", true},
    };
    std::vector<std::string> own;
    std::vector<std::string> all;
    for (const auto& [path, ownFile] : cases) {
        tree.write("home/" + std::string(path), "x");
        all.emplace_back(path);
        if (ownFile) {
            own.emplace_back(path);
        }
    }
    std::sort(own.begin(), own.end());
    std::sort(all.begin(), all.end());
    // With hidden and application folders off, just the two own files remain; the AppData case is
    // the one that proves the XDG rule, as no part of it is hidden.
    EXPECT_EQ(walk(tree.home(), false, 0, false).files, own);
    // With both on, every file written is listed.
    EXPECT_EQ(walk(tree.home(), true, 0, true).files, all);
}

// The walk spells a folder as its root was given: "/h/" gives "/h//.cache".
TEST(DuplicateFileWalker, ApplicationFoldersAreKnownHoweverSpelt) {
    // The folders are given in mixed spellings, one with a trailing slash.
    const AppDataFolders folders({"/h/.config", "/h/.cache/", "/h/AppData"});
    struct Case {
        const char* path;
        bool held;
    };
    // holds matches the folder itself under any spelling (doubled or trailing slash, a "./" part),
    // but not a path below it, a longer path ending in it, or its parent.
    const Case cases[] = {
        {"/h/.config", true},    {"/h//.config", true},   {"/h/.config/", true},
        {"/h/./.cache", true},   {"/h/AppData", true},    {"/h/.config/app", false},
        {"/h/Documents", false}, {"/x/h/.config", false}, {"/h", false},
    };
    for (const auto& [path, held] : cases) {
        EXPECT_EQ(folders.holds(path), held) << path;
    }
}

TEST(DuplicateFileWalker, TheLimitIsExclusive) {
    TempTree tree;
    tree.writeSized("root/ten", 10);
    tree.writeSized("root/eleven", 11);
    // Exclusive: a 10-byte file is left out at limit 10 and kept at limit 9, while 11 bytes passes
    // both.
    EXPECT_EQ(walk(tree.root() / "root", true, 10).files, std::vector<std::string>{"eleven"});
    EXPECT_EQ(walk(tree.root() / "root", true, 9).files,
              (std::vector<std::string>{"eleven", "ten"}));
}

TEST(DuplicateFileWalker, RootsThatCannotBeListedOrLieInsideABundleOrHiddenFolder) {
    TempTree tree;
    tree.write("x.app/Contents/file", "x");
    tree.write(".hidden/root/file", "x");
    // A root inside a bundle gives no files and reports the one bundle it lies in.
    const Walk inBundle = walk(tree.root() / "x.app", true);
    EXPECT_TRUE(inBundle.files.empty());
    EXPECT_EQ(inBundle.bundles.size(), 1u);
    // A hidden folder above the root counts too: with hidden off nothing under .hidden/root is
    // listed.
    EXPECT_TRUE(walk(tree.root() / ".hidden/root", false).files.empty());
    EXPECT_EQ(walk(tree.root() / ".hidden/root", true).files, std::vector<std::string>{"file"});

    LogCapture log;
    DuplicateFileWalker walker;
    FileItems files;
    std::vector<std::string> found;
    // A missing root fails, leaves files empty and logs exactly one line.
    EXPECT_FALSE(walker.getListAtPath((tree.root() / "missing").string(), files, found, 0));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines().front().starts_with("get contents Of Directory At Path failed"));
}

TEST(DuplicateFileWalker, PathTests) {
    const std::pair<const char*, bool> hidden[] = {
        {"/a/.git/config", true},
        {"/a/.profile", true},
        {"/a/b.txt", false},
        {"/", false},
        {"/.x", true},
    };
    for (const auto& [path, expected] : hidden) {
        // A path is hidden when any of its parts starts with a dot; "/" has none.
        EXPECT_EQ(DuplicateFileWalker::IsHiddenFile(path), expected) << path;
    }
    const std::pair<const char*, bool> system[] = {
        {"/proc", true},
        {"/sys", true},
        {"/dev", true},
        {"/run", true},
        {"/boot", true},
        {"/etc", true},
        {"/usr", true},
        {"/var", true},
        {"/bin", true},
        {"/sbin", true},
        {"/lib", true},
        {"/lib64", true},
        {"/libx32", true},
        {"/snap", true},
        {"/tmp", true},
        {"/var/log", true},
        {"/Library", true},
        {"/system", true},
        {"/VOLUMES", true},
        {"/Developer", true},
        {"/home", false},
        {"/srv", false},
        {"/opt", false},
        {"/media", false},
        {"/mnt", false},
        {"/Users", false},
        {"/usr2", false},
        {"/etcetera", false},
        {"/ETC", false},
        {"/home/x/etc", false},
        {"/Users/x/Library", false},
    };
    for (const auto& [path, expected] : system) {
        // Only a whole first part counts: /usr2 and /etcetera are not system folders, nor are
        // /home/x/etc or /Users/x/Library, and case matters for /ETC though /VOLUMES is on the
        // list.
        EXPECT_EQ(DuplicateFileWalker::IsSystemDirectory(path), expected) << path;
    }
    const std::pair<const char*, const char*> bundles[] = {
        {"/a/Tools/Foo.app/Contents/MacOS/Foo", "/a/Tools/Foo.app"},
        {"/a/Foo.app/Contents/Library/Bar.app/x", "/a/Foo.app"},
        {"/a/Notes.APP", "/a/Notes.APP"},
        {"/a/Tool.App/x", "/a/Tool.App"},
        {"/a/app/x", ""},
        {"/a/.app/x", ""},
        {"/a/x.apps/y", ""},
    };
    for (const auto& [path, bundle] : bundles) {
        // The outermost part ending in ".app" in any case, with something before the dot, is the
        // bundle; an empty string means none.
        EXPECT_EQ(DuplicateFileWalker::bundleOf(path), bundle) << path;
    }
}

TEST(DuplicateFileWalker, FilesComeInTheRootsListingOrderWhateverThreadWalkedThem) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    // Entries 0, 3, up to 39 are files, 14 of them; every other entry i is a folder holding i
    // files, so the walk spreads over folders of many sizes.
    for (int i = 0; i < 40; ++i) {
        const std::string entry = "root/entry" + std::to_string(i);
        if (i % 3 == 0) {
            tree.write(entry, "x");
        } else {
            for (int j = 0; j < i; ++j) {
                tree.write(entry + "/" + std::to_string(j), "x");
            }
        }
    }
    std::vector<std::string> listing;
    for (const auto& entry : fs::directory_iterator(root)) {
        listing.push_back(entry.path().filename().string());
    }
    DuplicateFileWalker walker;
    FileItems files;
    std::vector<std::string> bundles;
    ASSERT_TRUE(walker.getListAtPath(root.string(), files, bundles, 0));
    std::vector<std::string> entryOrder;
    for (const auto& file : files) {
        const std::string top = *fs::path(file->filePathName).lexically_relative(root).begin();
        // A name is recorded only when the top entry changes, so if another entry's files came
        // between one entry's files, that entry would be listed twice and the comparison would
        // fail.
        if (entryOrder.empty() || entryOrder.back() != top) {
            entryOrder.push_back(top);
        }
    }
    std::erase_if(listing, [&](const std::string& name) {
        return std::find(entryOrder.begin(), entryOrder.end(), name) == entryOrder.end();
    });
    EXPECT_EQ(entryOrder, listing);
    EXPECT_EQ(
        files.size(), 14u + [] {
            int sum = 0;
            for (int i = 0; i < 40; ++i) {
                sum += i % 3 == 0 ? 0 : i;
            }
            return static_cast<std::size_t>(sum);
        }());
}

// Hard links are one file: it is taken once, under the name the walk met first, whichever
// thread walked it. A name outside the root does not matter.
TEST(DuplicateFileWalker, AFileWithSeveralNamesIsTakenOnce) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    // The photo is 7 bytes and the notes 5, which is how the loop below tells them apart.
    const fs::path first = tree.write("root/a/photo.jpg", "picture");
    fs::create_hard_link(first, root / "b-photo.jpg");
    tree.mkdir("root/c");
    fs::create_hard_link(first, root / "c/photo.jpg");
    // The notes file's second name lies outside the root, so inside the root it has one name and
    // is taken as usual.
    fs::create_hard_link(tree.write("root/d/notes.txt", "notes"), tree.root() / "notes-outside");

    DuplicateFileWalker walker;
    FileItems files;
    std::vector<std::string> bundles;
    ASSERT_TRUE(walker.getListAtPath(root.string(), files, bundles, 0));
    std::vector<std::string> photos;
    std::vector<std::string> others;
    for (const auto& file : files) {
        const std::string name = fs::path(file->filePathName).lexically_relative(root).string();
        (file->fileSize == 7 ? photos : others).push_back(name);
    }
    EXPECT_EQ(others, std::vector<std::string>{"d/notes.txt"});
    ASSERT_EQ(photos.size(), 1u);
    // The first of the three names in the root's listing order.
    for (const auto& entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name != "d") {
            EXPECT_EQ(photos.front(), name == "b-photo.jpg" ? name : name + "/photo.jpg");
            break;
        }
    }
}

namespace {

// The walk's files below root, relative and sorted, joined with ";".
std::string walkedFiles(const fs::path& root, bool systemFolders) {
    DuplicateFileWalker walker;
    walker.setM_bSearchSystemDirectory(systemFolders);
    FileItems files;
    std::vector<std::string> bundles;
    // "not listed" marks a failed walk, so the caller's string comparison shows it.
    if (!walker.getListAtPath(root.string(), files, bundles, 0)) {
        return "not listed";
    }
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(fs::path(file->filePathName).lexically_relative(root).string());
    }
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : ";") + name;
    }
    return text;
}

bool bindMount(const fs::path& source, const fs::path& target) {
    // A bind mount needs no file system type; true only when mount reports success.
    return ::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

} // namespace

// A bind mount of a folder of the same device (one file would look like two copies), a bind
// mount of a single file, and another file system: none is entered or taken.
TEST(DuplicateFileWalker, NeverEntersOrTakesAMountPoint) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    tree.write("root/Photos/a.jpg", "picture");
    tree.mkdir("root/Pictures/Photos");
    tree.write("root/single.txt", "one file");
    tree.write("root/bound.txt");
    tree.mkdir("root/other-fs");
    // The mounts are made inside Jail::runWithPrivateMounts, and the lambda's string is the
    // outcome compared below.
    const auto outcome = Jail::runWithPrivateMounts([&] {
        // Pictures/Photos shows the same folder, with the same a.jpg, on the same device;
        // single.txt covers bound.txt; other-fs gets a tmpfs holding a copy of the picture.
        if (!bindMount(root / "Photos", root / "Pictures/Photos") ||
            !bindMount(root / "single.txt", root / "bound.txt") ||
            ::mount("tmpfs", (root / "other-fs").c_str(), "tmpfs", 0, nullptr) != 0) {
            // Any failed mount gives a string that cannot match the expected one.
            return std::string("no mounts");
        }
        std::ofstream(root / "other-fs/a.jpg") << "picture";
        DuplicateSearch search;
        search.beginSearchAtPath(root.string(), 0);
        TreeNode::Ptr groups;
        // A search that found duplicate groups would append " and copies"; the expected string has
        // none, so neither the tmpfs copy nor the bound folder is paired with a.jpg.
        return walkedFiles(root, true) + (search.getDuplicateFiles(groups) ? " and copies" : "");
    });
    ASSERT_TRUE(outcome);
    // bound.txt and everything below the two mount points are absent.
    EXPECT_EQ(*outcome, "Photos/a.jpg;single.txt");
}

// A search of "/" without the system's folders, in a throwaway root: only the users' folders
// are walked; the machine's /usr, bound read-only into it, is another mount and never entered.
TEST(DuplicateFileWalker, ASearchOfTheRootLeavesTheSystemsFoldersOut) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    for (const char* file :
         {"home/user/a.txt", "srv/b.txt", "opt/c.txt", "etc/d.conf", "var/log/e.log", "boot/f",
          "proc/g", "sys/h", "dev/i", "run/j", "snap/k", "tmp/l", "lib/m", "media/n"}) {
        tree.write(std::string("jail/") + file, "x");
    }
    // Inside the jail "/" is the jail folder; the walk runs with "/" and "//" and system folders
    // off, then with "/" and them on.
    const auto outcome = Jail::run(tree.root() / "jail", {}, [] {
        const std::string walked =
            walkedFiles("/", false) + "|" + walkedFiles("//", false) + "|" + walkedFiles("/", true);
        // Should /usr be walked, the start of it says enough.
        return walked.substr(0, 1000);
    });
    ASSERT_TRUE(outcome);
    // With system folders off only home, media, opt and srv are walked, whichever spelling; with
    // them on everything written appears, and still nothing from /usr.
    EXPECT_EQ(*outcome, "home/user/a.txt;media/n;opt/c.txt;srv/b.txt|"
                        "home/user/a.txt;media/n;opt/c.txt;srv/b.txt|"
                        "boot/f;dev/i;etc/d.conf;home/user/a.txt;lib/m;media/n;opt/c.txt;proc/g;"
                        "run/j;snap/k;srv/b.txt;sys/h;tmp/l;var/log/e.log");
}
