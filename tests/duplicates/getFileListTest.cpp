/*
 * Exercises the getFileList directory walker, whose getListAtPath fills a FileItems list of file
 * entries and a list of bundle folder paths for one root, under a hidden-file switch and a size
 * limit. The walk helper runs one walk and turns the results into root-relative paths, so
 * expectations read as short strings. The cases cover which entries are followed or skipped:
 * hidden names, .app bundles, top-level and deeper symbolic links, broken links and empty files.
 * They also cover the limit, roots that cannot be listed or that lie inside a bundle or hidden
 * folder, the static path predicates, and that files come out grouped in the root's own listing
 * order.
 */
#include "duplicates/getFileList.h"

#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Walk {
    bool ok = false;
    std::vector<std::string> files; // relative to the root
    std::vector<std::string> bundles;
};

// The limit defaults to 0. Files are sorted because these tests do not check the walker's order.
// Bundles keep the walker's order, so callers sort them themselves when they compare.
Walk walk(const fs::path& root, bool hidden, std::uint64_t limit = 0) {
    getFileList walker;
    walker.setM_bSearchHiddenFile(hidden);
    FileItems files;
    std::vector<std::string> bundles;
    Walk result;
    // ok carries getListAtPath's own answer, which is false when the root cannot be listed.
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

TEST(getFileList, TableOfWalkRules) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    tree.write("root/one-byte", "x");
    tree.write("root/empty");
    tree.write("root/a/.git/config", "x");
    tree.write("root/a/.profile", "x");
    tree.write("root/a/visible.txt", "x");
    tree.write("root/Tools/Foo.app/Contents/MacOS/Foo", "x");
    tree.write("root/Foo.app/Contents/Library/Bar.app/x", "x");
    tree.write("root/Notes.APP/readme", "x");
    tree.write("root/elsewhere-target/inside.txt", "x");
    // A link at the root's top level is followed, so the file in outside shows up under
    // link-to-outside in the expectations.
    tree.symlink((tree.root() / "outside").string(), "root/link-to-outside");
    tree.write("outside/through-top-link.txt", "x");
    // The same target linked from a subfolder is not followed: neither expected list has any
    // a/deep-link entry.
    tree.symlink((tree.root() / "outside").string(), "root/a/deep-link");
    // A dangling link is not walked but logged with its full path, as the check below shows.
    tree.symlink("/nonexistent", "root/broken");

    LogCapture log;
    const Walk hiddenOff = walk(root, false);
    EXPECT_TRUE(hiddenOff.ok);
    // Left out are the zero-byte empty file (not above the limit of 0), everything under dot-named
    // entries, and every file inside a .app folder. Files under elsewhere-target are ordinary and
    // kept.
    EXPECT_EQ(hiddenOff.files,
              (std::vector<std::string>{"a/visible.txt", "elsewhere-target/inside.txt",
                                        "link-to-outside/through-top-link.txt", "one-byte"}));
    EXPECT_TRUE(log.contains("directory not exsts:" + (root / "broken").string()));
    std::vector<std::string> bundles = hiddenOff.bundles;
    std::sort(bundles.begin(), bundles.end());
    // Each bundle is reported once, at its outermost .app folder matched in any case. Bar.app
    // inside Foo.app adds no entry, and Tools/Foo.app is found beneath a plain folder.
    EXPECT_EQ(bundles, (std::vector<std::string>{"Foo.app", "Notes.APP", "Tools/Foo.app"}));

    // Turning hidden search on adds only the dot-named entries. Bundle contents, the empty file
    // and the deep link stay out.
    const Walk hiddenOn = walk(root, true);
    EXPECT_EQ(hiddenOn.files,
              (std::vector<std::string>{"a/.git/config", "a/.profile", "a/visible.txt",
                                        "elsewhere-target/inside.txt",
                                        "link-to-outside/through-top-link.txt", "one-byte"}));
}

TEST(getFileList, TheLimitIsExclusive) {
    TempTree tree;
    tree.writeSized("root/ten", 10);
    tree.writeSized("root/eleven", 11);
    // Files pass only when they are larger than the limit: with 10 the ten-byte file drops out,
    // and with 9 both stay.
    EXPECT_EQ(walk(tree.root() / "root", true, 10).files, std::vector<std::string>{"eleven"});
    EXPECT_EQ(walk(tree.root() / "root", true, 9).files,
              (std::vector<std::string>{"eleven", "ten"}));
}

TEST(getFileList, RootsThatCannotBeListedOrLieInsideABundleOrHiddenFolder) {
    TempTree tree;
    tree.write("x.app/Contents/file", "x");
    tree.write(".hidden/root/file", "x");
    // A root that is itself a bundle yields no files and exactly one bundle entry.
    const Walk inBundle = walk(tree.root() / "x.app", true);
    EXPECT_TRUE(inBundle.files.empty());
    EXPECT_EQ(inBundle.bundles.size(), 1u);
    EXPECT_TRUE(walk(tree.root() / ".hidden/root", false).files.empty());
    EXPECT_EQ(walk(tree.root() / ".hidden/root", true).files, std::vector<std::string>{"file"});

    LogCapture log;
    getFileList walker;
    FileItems files;
    std::vector<std::string> found;
    // A root that does not exist makes the call return false, with no files and exactly one log
    // line.
    EXPECT_FALSE(walker.getListAtPath((tree.root() / "missing").string(), files, found, 0));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.lines().front().starts_with("get contents Of Directory At Path failed"));
}

TEST(getFileList, PathTests) {
    const std::pair<const char*, bool> hidden[] = {
        {"/a/.git/config", true},
        {"/a/.profile", true},
        {"/a/b.txt", false},
        {"/", false},
        {"/.x", true},
    };
    // A path counts as hidden when any component starts with a dot; the bare root does not.
    for (const auto& [path, expected] : hidden) {
        EXPECT_EQ(getFileList::IsHiddenFile(path), expected) << path;
    }
    const std::pair<const char*, bool> system[] = {
        {"/Library", true}, {"/system", true}, {"/VOLUMES", true},
        {"/bin", true},     {"/sbin", true},   {"/Developer", true},
        {"/Users", false},  {"/usr", false},   {"/Users/x/Library", false},
    };
    // Only the first component is matched, in any case, so /VOLUMES matches while /Users/x/Library
    // does not.
    for (const auto& [path, expected] : system) {
        EXPECT_EQ(getFileList::IsSystemDirectory(path), expected) << path;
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
        // bundleOf gives the outermost component ending in .app in any case and having a nonempty
        // stem. Otherwise it gives an empty string, as with .app alone or x.apps.
        EXPECT_EQ(getFileList::bundleOf(path), bundle) << path;
    }
}

TEST(getFileList, FilesComeInTheRootsListingOrderWhateverThreadWalkedThem) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    // There are 40 entries. The 14 whose i is a multiple of 3 (0, 3, ..., 39) are files; every
    // other entry i is a folder holding i files.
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
    getFileList walker;
    FileItems files;
    std::vector<std::string> bundles;
    ASSERT_TRUE(walker.getListAtPath(root.string(), files, bundles, 0));
    std::vector<std::string> entryOrder;
    for (const auto& file : files) {
        const std::string top = *fs::path(file->filePathName).lexically_relative(root).begin();
        // A name is recorded only when it differs from the last one, so files of one entry
        // interleaved with another's would repeat a name and break the equality with the listing.
        if (entryOrder.empty() || entryOrder.back() != top) {
            entryOrder.push_back(top);
        }
    }
    // Drops listing names that produced no file, so only the relative order of the walked entries
    // is compared.
    std::erase_if(listing, [&](const std::string& name) {
        return std::find(entryOrder.begin(), entryOrder.end(), name) == entryOrder.end();
    });
    EXPECT_EQ(entryOrder, listing);
    // The expected count is 14 plain files plus the sum of every i from 1 to 39 not divisible by
    // 3, which is 780 minus 273, or 507, giving 521 in all.
    EXPECT_EQ(
        files.size(), 14u + [] {
            int sum = 0;
            for (int i = 0; i < 40; ++i) {
                sum += i % 3 == 0 ? 0 : i;
            }
            return static_cast<std::size_t>(sum);
        }());
}
