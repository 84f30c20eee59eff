/*
 * Tests the junk clean from listed items to the end page. JunkClean::cleanTicked walks each
 * category's ticked items and hands each one to a removal callback. It adds up the bytes the
 * callback reports as freed. Items that fail stay listed and ticked. ScanThenClean joins the
 * shared scanner to a FastCleanFileNode, so a real scan feeds the real removal path. The other
 * tests cover the Trash companions removed with an entry and the wording of the confirmation
 * question. Each test builds its files in a TempTree under its own home.
 */
#include "junk/JunkClean.h"

#include "common/PrivilegedRemoval.h"
#include "junk/FastCleanFileNode.h"
#include "junk/FastCleanScanFile.h"
#include "junk/TrashCompanions.h"
#include "platform/removal/LinuxFileRemover.h"
#include "support/Jail.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

// Builds a leaf item whose title is the file name and whose bytes are its listed size; the tests
// use selectState 1 for ticked and 0 for unticked.
std::shared_ptr<JunkTreeNode> item(const fs::path& path, std::uint64_t bytes, int ticked) {
    auto node = std::make_shared<JunkTreeNode>();
    node->path = path.string();
    node->title = path.filename().string();
    node->bytes = bytes;
    node->selectState = ticked;
    return node;
}

// A file that cannot be opened yields an empty string, since the stream reaches its end at once.
std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A successful result carrying whatever freed count the remover reports, which may differ from the
// listed size.
RemovalResult removed(std::uint64_t freed) {
    RemovalResult result;
    result.removed = true;
    result.freedBytes = freed;
    return result;
}

// The clean as the screen and the command line run it: a fresh scan, then every ticked
// item through the real removal service.
struct ScanThenClean {
    // Declared before node because members are built in declaration order and node is built from
    // authorization.
    PrivilegedRemoval authorization{LinuxFileRemover::shared()};
    FastCleanFileNode node{authorization};
    FastCleanScanFile::Categories categories;

    // The tests read the scan's results through the category nodes taken here, so the list is
    // fetched before beginScan runs.
    ScanThenClean() {
        FastCleanScanFile& scanner = FastCleanScanFile::shareInstall();
        categories = scanner.getAllList();
        scanner.beginScan();
    }
    JunkClean::Report clean() {
        // Each ticked path goes to removeFile together with the expectation recorded by the scan,
        // so the node can compare what it finds now with what was listed.
        return JunkClean::cleanTicked(categories, [this](const auto& path, const auto& found) {
            return node.removeFile(path, found);
        });
    }
};

} // namespace

TEST(JunkClean, RemovesTickedItemsAndKeepsFailuresListed) {
    TempTree tree;
    auto category = std::make_shared<JunkTreeNode>();
    const fs::path kept = tree.write("a", "x");
    const fs::path gone = tree.write("b", "x");
    const fs::path failing = tree.write("c", "x");
    // Unticked 500 bytes, ticked 500 bytes and ticked 2000 bytes, so the callback below sees only
    // gone and failing.
    category->detailChildren = {item(kept, 500, 0), item(gone, 500, 1), item(failing, 2000, 1)};
    const auto report =
        JunkClean::cleanTicked({category}, [&](const fs::path& path, const RemovalExpectation&) {
            if (path == failing) {
                RemovalResult result;
                result.error = EBUSY;
                result.reason = "c: Device or resource busy";
                return result;
            }
            // Only gone reaches this line, so freedBytes is 123 and not the 500 listed.
            return removed(123);
        });
    EXPECT_EQ(report.freedBytes, 123u); // what the remover freed, not the listed size
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].path, failing.string());
    EXPECT_EQ(report.failures[0].reason, "c: Device or resource busy");
    // The end page counts the failure, with its listed size, and never as freed.
    const RemovalSummary summary = report.summary();
    EXPECT_EQ(summary.heading(JunkClean::kEndWording), "Cleaning incomplete");
    // Uses the failing item's listed 2000 bytes, printed as 2.00 KB.
    EXPECT_EQ(summary.stayedLine(JunkClean::kEndWording), "1 item (2.00 KB) could not be removed.");
    EXPECT_EQ(summary.firstReasons(), std::vector<std::string>{"c: Device or resource busy"});
    EXPECT_EQ(summary.freedBytes(), 123u);
    // The removed item leaves the list; the unticked item and the failed one stay, the failed one
    // still ticked.
    ASSERT_EQ(category->detailChildren.size(), 2u);
    EXPECT_EQ(category->detailChildren[0]->path, kept.string());
    EXPECT_EQ(category->detailChildren[1]->path, failing.string());
    EXPECT_EQ(category->detailChildren[1]->selectState, 1);
    // With false every listed item counts, 500 + 2000; with true only ticked ones, 2000.
    EXPECT_EQ(JunkClean::exactTotal(*category, false), 2500u);
    EXPECT_EQ(JunkClean::exactTotal(*category, true), 2000u);
}

// A thousand 4-byte items each read "0.00 KB"; their totals are still 4000 bytes. A cache
// file that is also linked from the documents frees nothing when it goes.
TEST(JunkClean, FreedSpaceIsExactlyWhatWasFreed) {
    TempTree tree;
    // Points TMPDIR into the tree so that any temporary folder the scan reads lies inside it.
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    for (int file = 0; file < 1000; ++file) {
        tree.write("home/.cache/f" + std::to_string(file), "1234");
    }
    tree.writeSized("home/.cache/zz-big", 5000);
    const fs::path shared = tree.writeSized("home/Documents/shared.bin", 7000);
    // The cache entry becomes a second name for the 7000-byte document, so deleting it releases no
    // data.
    fs::create_hard_link(shared, tree.home() / ".cache/linked.bin");
    ScanThenClean job;
    const JunkTreeNode& system = *job.categories[0];
    // The 1000 small files, zz-big and linked.bin.
    ASSERT_EQ(system.detailChildren.size(), 1002u);
    // The listed total still counts the linked file at its full 7000 bytes.
    EXPECT_EQ(system.bytes, 4000u + 5000 + 7000);
    EXPECT_EQ(JunkClean::exactTotal(system, true), 4000u + 5000 + 7000);

    const auto report = job.clean();
    EXPECT_TRUE(report.failures.empty());
    // The 7000 bytes are left out because the document still holds the data.
    EXPECT_EQ(report.freedBytes, 4000u + 5000);
    EXPECT_EQ(readFile(shared).size(), 7000u);
}

// Between the scan and the clean the cache is swapped for a link to the documents, or an
// item is replaced: what was not shown is not removed.
TEST(JunkClean, ItemsThatChangedSinceTheScanStay) {
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    tree.write("home/.cache/thumbs/a.png", "png");
    tree.write("home/.cache/replaced.bin", "old");
    tree.write("home/Documents/thumbs/thesis.odt", "precious");
    ScanThenClean job;
    // The thumbs folder is one item and replaced.bin the other.
    ASSERT_EQ(job.categories[0]->detailChildren.size(), 2u);

    // Written beside it and moved over it, so that the new file cannot reuse its inode.
    tree.write("home/.cache/replacement", "new");
    // The rename gives replaced.bin a new inode at the same path, so it is no longer the file the
    // scan listed.
    fs::rename(tree.home() / ".cache/replacement", tree.home() / ".cache/replaced.bin");
    tree.write("home/Documents/replaced.bin", "precious too");
    fs::rename(tree.home() / ".cache", tree.home() / "old-cache");
    // .cache now leads into Documents, so both listed paths would reach documents.
    tree.symlink((tree.home() / "Documents").string(), "home/.cache");

    const auto report = job.clean();
    // Both removals fail and both items stay listed.
    EXPECT_EQ(report.failures.size(), 2u);
    EXPECT_EQ(job.categories[0]->detailChildren.size(), 2u);
    EXPECT_EQ(readFile(tree.home() / "Documents/thumbs/thesis.odt"), "precious");
    EXPECT_EQ(readFile(tree.home() / "Documents/replaced.bin"), "precious too");

    // Back in place, the folder passes again but the replaced file does not.
    fs::remove(tree.home() / ".cache");
    fs::rename(tree.home() / "old-cache", tree.home() / ".cache");
    // Failed items are still ticked, so a second clean retries the same list.
    const auto second = job.clean();
    ASSERT_EQ(second.failures.size(), 1u);
    // The thumbs folder matches the scan again and goes; replaced.bin still differs and stays.
    EXPECT_EQ(second.failures[0].path, (tree.home() / ".cache/replaced.bin").string());
    EXPECT_FALSE(fs::exists(tree.home() / ".cache/thumbs"));
    EXPECT_EQ(readFile(tree.home() / ".cache/replaced.bin"), "new");
}

TEST(JunkClean, SomethingMountedAfterTheScanStays) {
    // Skips with the reason Jail gives when private mounts cannot be made here.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    tree.setEnv("TMPDIR", tree.mkdir("tmp").string());
    tree.writeSized("home/.cache/later/x", 10000);
    tree.write("home/Documents/thesis.odt", "precious");
    const auto outcome = Jail::runWithPrivateMounts([&] {
        ScanThenClean job;
        const fs::path later = tree.home() / ".cache/later";
        // The bind mount is made after the scan, so the listed later folder now shows Documents.
        if (::mount((tree.home() / "Documents").c_str(), later.c_str(), nullptr, MS_BIND,
                    nullptr) != 0) {
            return std::string("no bind mount");
        }
        const auto report = job.clean();
        return std::to_string(job.categories[0]->detailChildren.size()) + " " +
               std::to_string(report.failures.size()) + " " + readFile(later / "thesis.odt");
    });
    ASSERT_TRUE(outcome);
    // The item stays listed, one failure is reported, and thesis.odt is still readable through the
    // mount.
    EXPECT_EQ(*outcome, "1 1 precious");
    EXPECT_EQ(readFile(tree.home() / "Documents/thesis.odt"), "precious");
}

TEST(JunkClean, TrashEntriesTakeTheirDescriptionAlong) {
    TempTree tree;
    const fs::path trash = tree.home() / ".local/share/Trash";
    tree.write("home/.local/share/Trash/files/report.pdf", "x");
    tree.write("home/.local/share/Trash/files/old photos/a.jpg", "x");
    tree.write("home/.local/share/Trash/files/other.txt", "x");
    for (const char* name : {"report.pdf", "old photos", "other.txt"}) {
        tree.write("home/.local/share/Trash/info/" + std::string(name) + ".trashinfo",
                   "[Trash Info]\n");
    }
    // Names are percent-encoded; removing old photos must drop its line and keep the other.
    tree.write("home/.local/share/Trash/directorysizes",
               "4096 1700000000 old%20photos\n8192 1700000001 kept%20folder\n");
    PrivilegedRemoval authorization(LinuxFileRemover::shared());
    FastCleanFileNode node(authorization);

    // An empty expectation is passed, so this checks only what happens beside the removal.
    EXPECT_TRUE(node.removeFile(trash / "files/report.pdf", {}).removed);
    EXPECT_TRUE(node.removeFile(trash / "files/old photos", {}).removed);
    EXPECT_FALSE(fs::exists(trash / "info/report.pdf.trashinfo"));
    EXPECT_FALSE(fs::exists(trash / "info/old photos.trashinfo"));
    EXPECT_TRUE(fs::exists(trash / "info/other.txt.trashinfo"));
    EXPECT_EQ(readFile(trash / "directorysizes"), "8192 1700000001 kept%20folder\n");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(trash)) {
        ++entries;
    }
    // Only the three original names remain, so any temporary used to rewrite directorysizes is
    // gone.
    EXPECT_EQ(entries, 3u); // files, info, directorysizes: no temporary left behind

    // Outside a Trash nothing else is touched.
    tree.write("home/.cache/files/x", "x");
    tree.write("home/.cache/info/x.trashinfo", "keep");
    EXPECT_TRUE(node.removeFile(tree.home() / ".cache/files/x", {}).removed);
    EXPECT_TRUE(fs::exists(tree.home() / ".cache/info/x.trashinfo"));
}

// Links planted in the Trash where its companions are written never carry a write or a
// delete to the file they point at.
TEST(JunkClean, TrashCompanionsNeverFollowLinks) {
    struct Trap {
        const char* link; // below the Trash folder, pointing at ~/.bashrc
    };
    // The per-process name of a temporary beside directorysizes; a link left at that name must not
    // be written through.
    const std::string oldTemporary = "directorysizes.tidewell-" + std::to_string(::getpid());
    const Trap traps[] = {{"directorysizes"}, {"info/gone.trashinfo"}, {oldTemporary.c_str()}};
    for (const Trap& trap : traps) {
        TempTree tree;
        const fs::path bashrc = tree.write("home/.bashrc", "alias ls='ls -F'\n");
        const fs::path trash = tree.home() / ".local/share/Trash";
        tree.write("home/.local/share/Trash/files/gone/x", "x");
        tree.write("home/.local/share/Trash/info/gone.trashinfo", "[Trash Info]\n");
        tree.write("home/.local/share/Trash/directorysizes", "1 2 gone\n3 4 kept\n");
        // Each pass swaps one real companion, or that temporary name, for a link to .bashrc.
        fs::remove(trash / trap.link);
        fs::create_symlink(bashrc, trash / trap.link);

        TrashCompanions::removeFor(trash / "files/gone");
        EXPECT_EQ(readFile(bashrc), "alias ls='ls -F'\n") << trap.link;
        EXPECT_TRUE(fs::exists(bashrc)) << trap.link;
        // The entry's .trashinfo still goes; when it is itself the link, only the link is removed.
        EXPECT_FALSE(fs::exists(trash / "info/gone.trashinfo")) << trap.link;
    }

    // A Trash folder that is itself a link is left alone.
    TempTree tree;
    tree.write("elsewhere/info/gone.trashinfo", "[Trash Info]\n");
    tree.write("elsewhere/directorysizes", "1 2 gone\n");
    tree.mkdir("home/.local/share");
    // The Trash folder is a link, so neither the info file nor directorysizes behind it may
    // change.
    tree.symlink((tree.root() / "elsewhere").string(), "home/.local/share/Trash");
    TrashCompanions::removeFor(tree.home() / ".local/share/Trash/files/gone");
    EXPECT_TRUE(fs::exists(tree.root() / "elsewhere/info/gone.trashinfo"));
    EXPECT_EQ(readFile(tree.root() / "elsewhere/directorysizes"), "1 2 gone\n");
}

TEST(JunkClean, RecognisesEveryKindOfTrashFolder) {
    TempTree tree;
    for (const char* trash : {"home/.local/share/Trash", "usb/.Trash-1000", "usb/.Trash/1000"}) {
        // A direct child of files is an entry; the deeper path on the next line is not.
        EXPECT_TRUE(TrashCompanions::isTrashEntry(tree.root() / trash / "files/x")) << trash;
        EXPECT_FALSE(TrashCompanions::isTrashEntry(tree.root() / trash / "files/x/y")) << trash;
    }
    EXPECT_FALSE(TrashCompanions::isTrashEntry(tree.root() / "Downloads/files/x"));
}

// The question names what goes, largest first, and never lets the Trash pass for a bin that
// can be emptied later: the last line says everything is deleted for good.
TEST(JunkClean, QuestionNamesWhatGoesForGood) {
    // Wraps items into a category with no bytes or state of its own.
    const auto categoryOf = [](std::vector<std::shared_ptr<JunkTreeNode>> items) {
        auto category = std::make_shared<JunkTreeNode>();
        category->detailChildren = std::move(items);
        return category;
    };
    const std::string forGood = "They are deleted, not moved to the Trash; items already in the "
                                "Trash are deleted for good too.";
    struct Case {
        const char* what;
        JunkClean::Categories categories;
        std::vector<std::string> lines;
    };
    // In the second case the ticked sizes total 5,000,220 bytes, shown as 5.00 MB. The names come
    // largest first: big, t4 70, t2 50, t1 40 and s3 30. The remaining s2 and s1 become "and 2
    // more".
    const Case cases[] = {
        {"one ticked item among unticked ones",
         {categoryOf({item("/c/a.log", 400, 1), item("/c/b.log", 9000, 0)}),
          categoryOf({item("/t/old.txt", 200, 0)})},
         {"Delete 1 item (0.40 KB) for good?", "a.log", forGood}},
        {"seven items over two categories, the Trash among them",
         {categoryOf({item("/c/s1", 10, 1), item("/c/s2", 20, 1), item("/c/s3", 30, 1),
                      item("/c/big", 5'000'000, 1)}),
          categoryOf({item("/t/t1", 40, 1), item("/t/t2", 50, 1), item("/t/t3", 60, 0),
                      item("/t/t4", 70, 1)})},
         {"Delete 7 items (5.00 MB) for good?", "big", "t4", "t2", "t1", "s3", "and 2 more",
          forGood}},
        {"nothing ticked",
         {categoryOf({item("/c/a", 1, 0)})},
         {"Delete 0 items (0.00 KB) for good?", forGood}},
    };
    // The whole list of lines must match, including the final warning, even when nothing is
    // ticked.
    for (const auto& [what, categories, lines] : cases) {
        EXPECT_EQ(JunkClean::question(categories), lines) << what;
    }
}
