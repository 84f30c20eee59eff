/*
 * Drives LargeFileScan and NodeTreeOperator over real temporary trees and hand-made node lists. It
 * checks that each folder's size is the sum of its contents, that every list stays largest first
 * with equal sizes newest first, and that progress counts finished top-level entries. A Dispatcher
 * receives each tree change as a callback: tests either run it inline or wrap it to watch or
 * disturb the scan between changes. Further cases check that links and kernel file systems are not
 * walked, that ScanPause holds and releases a scan running on another thread, and how
 * ProtectedSystemPaths reads its list.
 */
#include "largefiles/LargeFileScan.h"

#include "common/TreeSizeWalker.h"
#include "largefiles/NodeTreeOperator.h"
#include "largefiles/ProtectedSystemPaths.h"
#include "largefiles/ScanPause.h"
#include "support/Jail.h"
#include "support/TempTree.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs each change at once on the scanning thread, so the tree is complete as soon as the scan
// call returns.
const NodeTreeOperator::Dispatcher kInline = [](const std::function<void()>& change) {
    change();
};

std::vector<std::string> namesOf(const FileNode::List& list) {
    std::vector<std::string> names;
    for (const auto& node : list) {
        names.emplace_back(node->displayName());
    }
    return names;
}

std::vector<std::uint64_t> sizesOf(const FileNode::List& list) {
    std::vector<std::uint64_t> sizes;
    for (const auto& node : list) {
        sizes.push_back(node->size);
    }
    return sizes;
}

const FileNode* find(const FileNode::List& list, std::string_view name) {
    for (const auto& node : list) {
        if (node->displayName() == name) {
            return node.get();
        }
    }
    return nullptr;
}

// Every list of the tree is largest first and every folder holds the sum of its files.
std::uint64_t expectOrdered(const FileNode::List& list) {
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(list[i - 1]->size, list[i]->size) << list[i]->path();
        }
        if (list[i]->isDirectory()) {
            // Recursing first reports a wrong size at its own path, and the returned sum then
            // checks the folder above.
            EXPECT_EQ(expectOrdered(list[i]->children()), list[i]->size) << list[i]->path();
        }
        sum += list[i]->size;
    }
    return sum;
}

struct Scan {
    // Declared before scan so it already exists when scan's initializer is handed it; the scan
    // fills this shared list with the top-level nodes.
    std::shared_ptr<FileNode::List> roots = std::make_shared<FileNode::List>();
    std::unique_ptr<LargeFileScan> scan;

    explicit Scan(const fs::path& folder, NodeTreeOperator::Dispatcher dispatch = kInline)
        : scan(std::make_unique<LargeFileScan>(roots, folder.string(), std::move(dispatch))) {}
};

std::unique_ptr<FileNode> node(std::string name, std::uint64_t size) {
    // With no father the name is the whole path, and every node made here has time 0, so equal
    // sizes fall back to insertion order.
    auto made = std::make_unique<FileNode>(std::move(name), 0, false, nullptr);
    made->size = size;
    return made;
}

} // namespace

TEST(LargeFileScan, AFolderHoldsTheSumOfItsFilesAndListsThemLargestFirst) {
    TempTree tree;
    tree.write("pick/docs/ten", std::string(10, 'a'));
    tree.write("pick/docs/thirty", std::string(30, 'b'));
    tree.write("pick/docs/twenty", std::string(20, 'c'));
    tree.mkdir("pick/docs/empty");
    // pick holds one entry, docs, whose size must be 10 + 30 + 20 + 0 = 60, with children 30, 20,
    // 10 and the empty folder last.
    Scan run(tree.root() / "pick");
    run.scan->getRootNodeListWithPath();
    ASSERT_EQ(run.roots->size(), 1U);
    const FileNode& docs = *run.roots->front();
    EXPECT_EQ(docs.path(), (tree.root() / "pick/docs").string());
    EXPECT_EQ(docs.size, 60U);
    EXPECT_EQ(sizesOf(docs.children()), (std::vector<std::uint64_t>{30, 20, 10, 0}));
    EXPECT_EQ(docs.children()[1]->path(), (tree.root() / "pick/docs/twenty").string());
    // Exactly 100 once the single top-level entry is done.
    EXPECT_EQ(run.scan->getProgress(), 100.0F);
}

TEST(LargeFileScan, PathsJoinWithOneSlash) {
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    // A slash is added only when the folder lacks one: "/" + "bin" gives "/bin" and "/home/a/" +
    // "x" gives "/home/a/x"; a top-level node shows only its last component.
    for (const auto& [folder, name, path] :
         {Case{"/", "bin", "/bin"}, Case{"/home/a", "x", "/home/a/x"},
          Case{"/home/a/", "x", "/home/a/x"}}) {
        EXPECT_EQ(FileNode::joinPath(folder, name), path);
        const FileNode top(FileNode::joinPath(folder, name), 0, true, nullptr);
        EXPECT_EQ(top.displayName(), name);
    }
}

TEST(LargeFileScan, EqualSizesPutTheNewestFirst) {
    struct Case {
        std::vector<std::pair<const char*, std::uint64_t>> list;  // in order already
        std::vector<std::pair<const char*, std::uint64_t>> batch; // in read order
        std::vector<std::string> order;
    };
    // Third case: x (5) goes ahead of old (5) as the newer one, y (7) lands after big (9), z (0)
    // after small (1), so both insertion paths must give big, y, x, old, small, z.
    const Case cases[] = {
        {{}, {{"a", 5}, {"b", 5}, {"c", 5}}, {"c", "b", "a"}},
        {{{"old", 5}}, {{"new", 5}}, {"new", "old"}},
        {{{"big", 9}, {"old", 5}, {"small", 1}},
         {{"x", 5}, {"y", 7}, {"z", 0}},
         {"big", "y", "x", "old", "small", "z"}},
    };
    for (const Case& test : cases) {
        FileNode::List list;
        FileNode::List oneByOne;
        for (const auto& [name, size] : test.list) {
            list.push_back(node(name, size));
            oneByOne.push_back(node(name, size));
        }
        FileNode::List batch;
        for (const auto& [name, size] : test.batch) {
            batch.push_back(node(name, size));
            NodeTreeOperator::fileInsertFatherWithRootArr(oneByOne, node(name, size));
        }
        // Merging a whole batch must give the same order as inserting one node at a time.
        NodeTreeOperator::insertBatch(list, std::move(batch));
        EXPECT_EQ(namesOf(list), test.order);
        EXPECT_EQ(namesOf(oneByOne), test.order);
    }
}

TEST(LargeFileScan, AFolderThatGrowsMovesUpAndOneThatShrinksMovesDown) {
    FileNode::List roots;
    roots.push_back(node("/big", 1000));
    roots.push_back(std::make_unique<FileNode>("/dir", 0, true, nullptr));
    roots.push_back(node("/small", 0));
    FileNode& dir = *roots[1];
    dir.children().push_back(std::make_unique<FileNode>("sub", 0, true, &dir));
    // The signed delta is added to the node and each father up to the top, and the touched lists
    // are re-sorted: dir goes from 0 to 1500 and passes big at 1000.
    NodeTreeOperator::addToChain(roots, *dir.children().front(), 1500);
    EXPECT_EQ(namesOf(roots), (std::vector<std::string>{"dir", "big", "small"}));
    EXPECT_EQ(dir.size, 1500U);
    // Back at 0, dir drops below big but stays ahead of small, which also has 0.
    NodeTreeOperator::addToChain(roots, dir, -1500);
    EXPECT_EQ(namesOf(roots), (std::vector<std::string>{"big", "dir", "small"}));
}

TEST(LargeFileScan, ATopLevelFolderOvertakesALargeFileWhileItIsWalked) {
    TempTree tree;
    const fs::path dir = tree.mkdir("pick/dir");
    // Two 600,000,000-byte files in separate subfolders: after the first the folder holds
    // 600,000,000, under big's 1,000,000,000; after the second it holds 1,200,000,000, above it.
    tree.writeSized("pick/dir/one/a", 600'000'000);
    tree.writeSized("pick/dir/two/b", 600'000'000);
    FileNode::List roots;
    roots.push_back(node("/pick/big", 1'000'000'000));
    roots.push_back(std::make_unique<FileNode>(dir.string(), 0, true, nullptr));
    const FileNode* folder = roots.back().get();
    // Set after any dispatched change that leaves the folder first, which shows the list was
    // re-sorted while getFileSizeWithPat was still walking.
    bool firstWhileWalked = false;
    NodeTreeOperator walker(roots,
                            [&](const std::function<void()>& change) {
                                change();
                                firstWhileWalked =
                                    firstWhileWalked || roots.front().get() == folder;
                            },
                            {});
    // The returned total is the two files' 1,200,000,000 bytes.
    EXPECT_EQ(walker.getFileSizeWithPat(AT_FDCWD, dir.string(), *roots.back(), 0), 1'200'000'000U);
    EXPECT_TRUE(firstWhileWalked);
    EXPECT_EQ(roots.front().get(), folder);
}

TEST(LargeFileScan, ScanPauseCountsTheFinishedTopLevelEntries) {
    // Each new top-level node reads the progress before it is walked: 0, 25, 50, 75 for four
    // entries and steps of 100/3 for three, then 100 read after the scan ends.
    for (const int entries : {4, 3}) {
        TempTree tree;
        for (int i = 0; i < entries; ++i) {
            tree.write("pick/folder" + std::to_string(i) + "/file", "x");
        }
        std::vector<float> seen;
        std::shared_ptr<FileNode::List> roots = std::make_shared<FileNode::List>();
        // Set only after construction, so the dispatcher must not run until
        // getRootNodeListWithPath.
        LargeFileScan* scan = nullptr;
        std::size_t topLevel = 0;
        LargeFileScan made(roots, (tree.root() / "pick").string(),
                           [&](const std::function<void()>& change) {
                               change();
                               if (roots->size() != topLevel) {
                                   topLevel = roots->size();
                                   seen.push_back(scan->getProgress());
                               }
                           });
        scan = &made;
        made.getRootNodeListWithPath();
        seen.push_back(made.getProgress());
        const std::vector<float> expected =
            entries == 4 ? std::vector<float>{0, 25, 50, 75, 100}
                         : std::vector<float>{0, 100.0F / 3, 200.0F / 3, 100};
        ASSERT_EQ(seen.size(), expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i], expected[i], 0.001) << entries << " entries, report " << i;
        }
    }
}

TEST(LargeFileScan, TotalsMatchTheTreeSizeAndLinksAreNeverFollowed) {
    TempTree tree;
    tree.write("elsewhere/huge", std::string(5000, 'h'));
    tree.write("pick/a/file", std::string(100, 'a'));
    tree.write("pick/a/b/c/file", std::string(7, 'c'));
    tree.write("pick/top", std::string(3, 't'));
    tree.symlink((tree.root() / "elsewhere").string(), "pick/link-to-folder");
    tree.symlink((tree.root() / "elsewhere").string(), "pick/a/b/deep-link");
    tree.symlink("/", "pick/a/root-link");
    tree.write("pick/odd\nname\xff/file", std::string(11, 'o'));
    Scan run(tree.root() / "pick");
    run.scan->getRootNodeListWithPath();
    // TreeSizeWalker counts the same tree independently; both totals must agree, so neither the
    // 5000 bytes elsewhere nor / behind root-link may add more than each link's own size.
    const std::uint64_t expected = TreeSizeWalker::totalSize(tree.root() / "pick");
    EXPECT_EQ(run.scan->totalBytes(), expected);
    EXPECT_EQ(expectOrdered(*run.roots), expected);
    const FileNode* link = find(*run.roots, "link-to-folder");
    ASSERT_NE(link, nullptr);
    // A link to a folder is listed as a leaf with no children, sized as the link itself: the
    // length of its target path, as lstat reports it on Linux.
    EXPECT_FALSE(link->isDirectory());
    EXPECT_TRUE(link->children().empty());
    EXPECT_EQ(link->size, (tree.root() / "elsewhere").string().size());
    // A name holding a newline and a byte invalid in UTF-8 is kept byte for byte.
    ASSERT_NE(find(*run.roots, "odd\nname\xff"), nullptr);
}

// A scan of / must not list /proc/kcore, which claims most of the address space, nor add the
// kernel's views to the totals.
TEST(LargeFileScan, TheKernelsOwnFileSystemsAreListedEmpty) {
    // Jail::unavailable gives a reason whenever Jail cannot run here, and the test is skipped with
    // it.
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    tree.write("pick/file", std::string(100, 'a'));
    tree.write("pick/a/file", std::string(7, 'b'));
    tree.mkdir("pick/proc");
    tree.mkdir("pick/a/sys");
    // The lambda's string is the whole result: 107 is 100 + 7 bytes, so both totals leave out proc
    // and sysfs, whose folders must be listed with no children.
    const auto outcome = Jail::runWithPrivateMounts([&] {
        const fs::path pick = tree.root() / "pick";
        if (::mount("proc", (pick / "proc").c_str(), "proc", 0, nullptr) != 0 ||
            ::mount("sysfs", (pick / "a/sys").c_str(), "sysfs", 0, nullptr) != 0) {
            // A failed mount yields a string that cannot match the expected one.
            return std::string("no mount");
        }
        Scan run(pick);
        run.scan->getRootNodeListWithPath();
        const FileNode* proc = find(*run.roots, "proc");
        const FileNode* a = find(*run.roots, "a");
        const FileNode* sys = a != nullptr ? find(a->children(), "sys") : nullptr;
        return std::to_string(run.scan->totalBytes()) + " " +
               std::to_string(TreeSizeWalker::totalSize(pick)) + " " +
               (proc != nullptr && proc->children().empty() ? "proc empty" : "proc walked") + " " +
               (sys != nullptr && sys->children().empty() ? "sys empty" : "sys walked");
    });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "107 107 proc empty sys empty");
}

TEST(LargeFileScan, AFolderSwappedForALinkWhileScannedIsNotEntered) {
    TempTree tree;
    tree.write("elsewhere/huge", std::string(5000, 'h'));
    tree.write("pick/top/victim/small", "s");
    const fs::path victim = tree.root() / "pick/top/victim";
    bool swapped = false;
    // Fires once, after the first change that gives top a child: victim is listed by then but not
    // yet entered, and its path now holds a link.
    Scan run(tree.root() / "pick", [&](const std::function<void()>& change) {
        change();
        if (!swapped && !run.roots->empty() && !run.roots->front()->children().empty()) {
            // The folder was listed; now it becomes a link to something else.
            fs::rename(victim, tree.root() / "pick/victim-was");
            fs::create_directory_symlink(tree.root() / "elsewhere", victim);
            swapped = true;
        }
    });
    run.scan->getRootNodeListWithPath();
    ASSERT_TRUE(swapped);
    const FileNode& top = *run.roots->front();
    // victim stays listed but empty and top's size stays 0: neither the link's target nor the
    // moved 1-byte file is counted.
    ASSERT_EQ(top.children().size(), 1U);
    EXPECT_TRUE(top.children().front()->children().empty());
    EXPECT_EQ(top.size, 0U);
}

TEST(LargeFileScan, PauseHoldsTheScanAndStopEndsItEvenWhilePaused) {
    TempTree tree;
    for (int i = 0; i < 4; ++i) {
        tree.write("pick/f" + std::to_string(i), "x");
    }
    // The scan is never handed this object and reaches the same shared instance, so a pause left
    // on would hold later scans.
    ScanPause& pause = ScanPause::shareInit();
    // Here getProgress tells whether a pause is in effect.
    ASSERT_FALSE(pause.getProgress());
    std::atomic<int> changes{0};
    Scan run(tree.root() / "pick", [&](const std::function<void()>& change) {
        change();
        // Paused right after the first entry, from the scan's own thread.
        if (changes.fetch_add(1) == 0) {
            // isContinue toggles the pause; this first call turns it on from inside the scan's own
            // thread.
            pause.isContinue();
        }
    });
    std::thread scanning([&] { run.scan->getRootNodeListWithPath(); });
    // heldScans turns non-zero once the scan blocks at the pause, after its first entry: 1 of 4
    // done gives 25.
    while (pause.heldScans() == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(changes.load(), 1);
    EXPECT_EQ(run.scan->getProgress(), 25.0F);
    EXPECT_TRUE(pause.getProgress());
    // stopScan has to release a held scan, or the join below would wait forever.
    run.scan->stopScan();
    scanning.join();
    EXPECT_TRUE(run.scan->hasEnded());
    EXPECT_EQ(run.scan->getProgress(), 25.0F);
    // The second toggle lifts the pause so the shared state is left released.
    pause.isContinue();
    EXPECT_FALSE(pause.getProgress());
}

TEST(LargeFileScan, ResumingContinuesFromTheSameEntry) {
    TempTree tree;
    for (int i = 0; i < 4; ++i) {
        tree.write("pick/f" + std::to_string(i), std::to_string(i));
    }
    ScanPause& pause = ScanPause::shareInit();
    std::atomic<int> changes{0};
    Scan run(tree.root() / "pick", [&](const std::function<void()>& change) {
        change();
        // Pausing after the second change leaves 2 of 4 entries done, which gives 50.
        if (changes.fetch_add(1) == 1) {
            pause.isContinue();
        }
    });
    std::thread scanning([&] { run.scan->getRootNodeListWithPath(); });
    while (pause.heldScans() == 0) {
        std::this_thread::yield();
    }
    EXPECT_EQ(run.scan->getProgress(), 50.0F);
    EXPECT_EQ(changes.load(), 2);
    // Releasing lets the same scan finish the other two: 100, and four roots with none lost or
    // repeated.
    pause.isContinue();
    scanning.join();
    EXPECT_EQ(run.scan->getProgress(), 100.0F);
    EXPECT_EQ(run.roots->size(), 4U);
}

// Keys 0 to 3 of four entries are read: "3" is, "4" after the gap is not.
TEST(LargeFileScan, TheSystemFileListIsReadUpToTheNumberOfItsEntries) {
    TempTree tree;
    const fs::path list = tree.write("SystemFile.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>0</key><string>/bin</string>
<key>1</key><string>/usr</string>
<key>3</key><string>/etc</string>
<key>4</key><string>/boot</string>
</dict></plist>)");
    struct Case {
        const char* path;
        bool listed;
        bool guarded;
    };
    const ProtectedSystemPaths systemFiles = ProtectedSystemPaths::load(list);
    // contains needs an exact listed path; guards also holds for any folder holding one, so / is
    // guarded, while a path below (/usr/bin) or one merely sharing a prefix (/bin2) is neither.
    for (const auto& [path, listed, guarded] :
         {Case{"/bin", true, true}, Case{"/usr", true, true}, Case{"/usr/bin", false, false},
          Case{"/", false, true}, Case{"/etc", true, true}, Case{"/boot", false, false},
          Case{"/bin2", false, false}}) {
        EXPECT_EQ(systemFiles.contains(path), listed) << path;
        EXPECT_EQ(systemFiles.guards(path), guarded) << path;
    }
    // A missing file gives an empty list rather than an error.
    EXPECT_TRUE(ProtectedSystemPaths::load(tree.root() / "missing.plist").empty());
}

TEST(LargeFileScan, TheShippedListProtectsTheSystem) {
    // With no argument load reads the shipped list; /var is guarded only as the folder holding
    // /var/lib/dpkg.
    const ProtectedSystemPaths shipped = ProtectedSystemPaths::load();
    for (const char* path : {"/bin", "/boot", "/etc", "/usr", "/var/lib/dpkg", "/vmlinuz"}) {
        EXPECT_TRUE(shipped.contains(path)) << path;
    }
    EXPECT_TRUE(shipped.guards("/var"));
    EXPECT_FALSE(shipped.guards("/home"));
}
