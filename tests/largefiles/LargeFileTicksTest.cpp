/*
 * Exercises LargeFileController's ticking and removal. The Ticks fixture builds node trees by hand
 * under "/r" and checks how toggleNode, expandNode, setAllSelectOrNoSelect, setFilter and
 * protected system paths set each node's state, the header state sent to the delegate, and the
 * items deleteFilesWithDic returns. The Removal fixture scans a real temporary folder, ticks
 * entries and passes deleteFilesWithDic's items to removeSelectFilesWithDic, then checks the files
 * on disk, the tree afterwards, the progress percents, stop requests and failures from a
 * FileRemover.
 */
#include "common/PrivilegedRemoval.h"
#include "largefiles/LargeFileController.h"
#include "largefiles/LargeFileControllerDelegate.h"
#include "platform/removal/LinuxFileRemover.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

const NodeTreeOperator::Dispatcher kInline = [](const std::function<void()>& change) {
    change();
};

// Keeps the last header state and every progress percent the controller reports; the wording
// string is ignored.
struct Recorder : LargeFileControllerDelegate {
    LargeFileController::HeaderState header;
    std::vector<int> progress;
    void changeSelectAllButtonState(int state, int count) override { header = {state, count}; }
    void changeProgressWithPoint(int percent, const std::string&) override {
        progress.push_back(percent);
    }
};

// A hand-made tree under "/r": folders end in '/'.
class Ticks : public ::testing::Test {
protected:
    Ticks() {
        // An empty protected list, so no node is refused as a system path; roots is shared, so
        // nodes added later are seen by the controller.
        controller.setSystemFiles({});
        controller.setRootArr(roots);
        controller.setDelegate(&recorder);
    }

    // A trailing slash makes a folder and is dropped from the name; top-level nodes get "/r/name",
    // children only their bare name under the father. The default size 1 makes byte totals equal
    // item counts.
    FileNode& add(FileNode* father, const std::string& name, std::uint64_t size = 1) {
        const bool folder = name.ends_with('/');
        const std::string bare = folder ? name.substr(0, name.size() - 1) : name;
        auto made = std::make_unique<FileNode>(father ? bare : "/r/" + bare, 0, folder, father);
        made->size = size;
        FileNode& added = *made;
        (father ? father->children() : *roots).push_back(std::move(made));
        return added;
    }

    std::shared_ptr<FileNode::List> roots = std::make_shared<FileNode::List>();
    LargeFileController controller;
    Recorder recorder;
};

} // namespace

TEST_F(Ticks, TickingEveryListedFileOfAFolderTicksTheFilesNeverTheFolder) {
    FileNode& files = add(nullptr, "files/");
    FileNode& mixed = add(nullptr, "mixed/");
    std::vector<FileNode*> plain;
    std::vector<FileNode*> inMixed;
    for (const char* name : {"a", "b", "c"}) {
        plain.push_back(&add(&files, name));
        inMixed.push_back(&add(&mixed, name));
    }
    add(&mixed, "sub/");
    // Expanded, so the files are listed rows and each can be ticked on its own.
    files.isExpand = mixed.isExpand = true;

    controller.toggleNode(*plain[0]);
    EXPECT_EQ(files.state, FileNode::kHalfsel);
    // One of three files ticked makes the folder half; the header is half too, with count 0, as no
    // top-level node is fully ticked.
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kHalfsel, 0}));
    controller.toggleNode(*plain[1]);
    controller.toggleNode(*plain[2]);
    // The list shows only some of a folder's files: the folder itself was never chosen.
    EXPECT_EQ(files.state, FileNode::kHalfsel);
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kHalfsel, 0}));
    std::vector<std::string> taken;
    // The three ticked files are taken, not the folder: 3 items of 1 byte each.
    for (const auto& item : controller.deleteFilesWithDic()) {
        taken.push_back(item.path);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"/r/files/a", "/r/files/b", "/r/files/c"}));
    EXPECT_EQ(controller.selection().count, 3u);
    EXPECT_EQ(controller.selection().bytes, 3u);

    // Ticking every file and the subfolder of mixed still leaves mixed half.
    for (FileNode* file : inMixed) {
        controller.toggleNode(*file);
    }
    for (const auto& child : mixed.children()) {
        if (child->isDirectory()) {
            controller.toggleNode(*child);
        }
    }
    EXPECT_EQ(mixed.state, FileNode::kHalfsel);
    // Unticking one of the three files keeps files half, as two remain ticked.
    controller.toggleNode(*plain[0]);
    EXPECT_EQ(files.state, FileNode::kHalfsel);
}

TEST_F(Ticks, ACollapsedFolderPassesItsTickDownWhenExpanded) {
    FileNode& folder = add(nullptr, "folder/");
    FileNode& sub = add(&folder, "sub/");
    FileNode& deep = add(&sub, "deep");
    FileNode& file = add(&folder, "file");

    // Ticking a collapsed folder marks only the folder, and its children change only when it is
    // expanded; the header is full with count 1.
    controller.toggleNode(folder);
    EXPECT_EQ(folder.state, FileNode::kSel);
    EXPECT_EQ(file.state, FileNode::kUnsel);
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kSel, 1}));

    // Expanding copies the folder's tick one level down; deep waits until sub is expanded too.
    controller.expandNode(folder);
    EXPECT_EQ(file.state, FileNode::kSel);
    EXPECT_EQ(sub.state, FileNode::kSel);
    EXPECT_EQ(deep.state, FileNode::kUnsel); // sub itself is still collapsed
    controller.expandNode(sub);
    EXPECT_EQ(deep.state, FileNode::kSel);

    // Unticking the expanded folder passes down through every expanded level.
    controller.toggleNode(folder);
    EXPECT_EQ(deep.state, FileNode::kUnsel);
    EXPECT_EQ(file.state, FileNode::kUnsel);
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{}));
}

TEST_F(Ticks, AHalfTickedFolderKeepsItsChildrenWhenExpanded) {
    FileNode& folder = add(nullptr, "folder/");
    FileNode& a = add(&folder, "a");
    add(&folder, "b");
    folder.isExpand = true;
    // a is ticked while the folder is open, and the folder is then collapsed and opened again:
    // expanding a half folder must not copy its state over the children.
    controller.toggleNode(a);
    folder.isExpand = false;
    controller.expandNode(folder);
    EXPECT_EQ(a.state, FileNode::kSel);
    EXPECT_EQ(folder.state, FileNode::kHalfsel);
}

TEST_F(Ticks, TheHeaderCountsTickedTopLevelNodesAndItsClickTicksAllOrNone) {
    EXPECT_EQ(controller.headerState(), (LargeFileController::HeaderState{}));
    FileNode& one = add(nullptr, "one");
    FileNode& two = add(nullptr, "two");
    FileNode& folder = add(nullptr, "folder/");
    FileNode& inside = add(&folder, "inside");
    add(&folder, "beside");
    folder.isExpand = true;

    controller.toggleNode(one);
    controller.toggleNode(two);
    // Two of three top-level nodes are ticked: half, with count 2.
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kHalfsel, 2}));
    // A header click from half ticks everything, even inside the expanded folder; a second click
    // clears it all.
    controller.setAllSelectOrNoSelect();
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kSel, 3}));
    EXPECT_EQ(inside.state, FileNode::kSel);
    controller.setAllSelectOrNoSelect();
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{}));
    EXPECT_EQ(inside.state, FileNode::kUnsel);
    EXPECT_EQ(one.state, FileNode::kUnsel);

    // A half-ticked folder alone makes the header half, counting nothing.
    controller.toggleNode(inside);
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kHalfsel, 0}));
}

TEST_F(Ticks, BundlesAndEmptyFoldersCannotBeExpanded) {
    struct Case {
        const char* name;
        bool withChild;
        bool expandable;
    };
    // Names ending in .app or .framework cannot expand even with a child, a childless folder never
    // can, and the suffix counts only at the end (x.app.d can).
    for (const auto& [name, withChild, expandable] :
         {Case{"Tool.app/", true, false}, Case{"Kit.framework/", true, false},
          Case{"app/", true, true}, Case{"empty/", false, false}, Case{"x.app.d/", true, true}}) {
        FileNode& folder = add(nullptr, name);
        if (withChild) {
            add(&folder, "child");
        }
        EXPECT_EQ(folder.canExpand(), expandable) << name;
    }
}

TEST_F(Ticks, SystemPathsAndFoldersHoldingThemAreNeverTicked) {
    TempTree tree;
    const fs::path list = tree.write("SystemFile.plist", R"(<plist version="1.0"><dict>
<key>0</key><string>/r/var/lib/dpkg</string><key>1</key><string>/r/bin</string></dict></plist>)");
    // Protects /r/var/lib/dpkg and /r/bin: bin is listed and var holds a protected path, so
    // neither takes a tick, whether clicked or set from the header.
    controller.setSystemFiles(ProtectedSystemPaths::load(list));
    FileNode& bin = add(nullptr, "bin/");
    FileNode& var = add(nullptr, "var/");
    FileNode& lib = add(&var, "lib/");
    FileNode& cache = add(&var, "cache/");
    FileNode& home = add(nullptr, "home/");
    var.isExpand = true;

    controller.toggleNode(bin);
    controller.toggleNode(var);
    EXPECT_EQ(bin.state, FileNode::kUnsel);
    EXPECT_EQ(var.state, FileNode::kUnsel);
    controller.setAllSelectOrNoSelect();
    EXPECT_EQ(bin.state, FileNode::kUnsel);
    EXPECT_EQ(var.state, FileNode::kUnsel);
    EXPECT_EQ(home.state, FileNode::kSel);
    // Only home counts as ticked, yet the header shows full, as every tickable top-level node is
    // ticked.
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{FileNode::kSel, 1}));

    // cache can still be ticked under var, which makes var half while lib, holding dpkg, stays
    // unticked.
    controller.toggleNode(cache);
    EXPECT_EQ(lib.state, FileNode::kUnsel);
    EXPECT_EQ(var.state, FileNode::kHalfsel);
    std::vector<std::string> taken;
    for (const auto& item : controller.deleteFilesWithDic()) {
        taken.push_back(item.path);
    }
    // Items follow the top-level order bin, var, home: cache first, then home, still ticked from
    // the header click.
    EXPECT_EQ(taken, (std::vector<std::string>{"/r/var/cache", "/r/home"}));
}

TEST_F(Ticks, TheHomeTheUsersFoldersAndTheScannedFolderGiveWhatTheyHoldNeverThemselves) {
    TempTree tree;
    // user-dirs.dirs names the videos folder Filme, so the loop covers the home folder, Downloads,
    // the configured Filme and the default name Videos.
    tree.write("home/.config/user-dirs.dirs", "XDG_VIDEOS_DIR=\"$HOME/Filme\"\n");
    const std::string home = tree.home().string();
    // Each of these folders, ticked on its own row, gives its two children and 100 + 50 = 150
    // bytes, never itself.
    for (const std::string& folder :
         {home, home + "/Downloads", home + "/Filme", home + "/Videos"}) {
        // Each round starts from an empty list, so only this round's folder is ticked.
        roots->clear();
        auto node = std::make_unique<FileNode>(folder, 0, true, nullptr);
        FileNode& added = *node;
        roots->push_back(std::move(node));
        add(&added, "film.mkv", 100);
        add(&added, "old/", 50);
        controller.toggleNode(added);
        std::vector<std::string> taken;
        for (const auto& item : controller.deleteFilesWithDic()) {
            taken.push_back(item.path);
        }
        EXPECT_EQ(taken, (std::vector<std::string>{folder + "/film.mkv", folder + "/old"}));
        EXPECT_EQ(controller.selection().bytes, 150u) << folder;
    }
    // Any other folder ticked on its own row goes whole.
    roots->clear();
    FileNode& other = add(nullptr, "other/");
    add(&other, "a");
    controller.toggleNode(other);
    // Called twice: building the item list leaves the selection as it was.
    ASSERT_EQ(controller.deleteFilesWithDic().size(), 1u);
    EXPECT_EQ(controller.deleteFilesWithDic()[0].path, "/r/other");
}

TEST_F(Ticks, ATickedFolderGoesWholeAndAHalfTickedOneOnlyForItsTickedContents) {
    FileNode& whole = add(nullptr, "whole/");
    add(&whole, "in-whole");
    FileNode& half = add(nullptr, "half/");
    FileNode& chosen = add(&half, "chosen");
    add(&half, "kept");
    half.isExpand = true;
    add(nullptr, "untouched");
    // whole is ticked while collapsed and chosen inside the expanded half, while untouched stays
    // out.
    controller.toggleNode(whole);
    controller.toggleNode(chosen);
    std::vector<std::string> taken;
    for (const auto& item : controller.deleteFilesWithDic()) {
        taken.push_back(item.path);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"/r/whole", "/r/half/chosen"}));
}

TEST_F(Ticks, UnderAFilterATickedFolderGivesOnlyWhatTheFilterShowsAndANewFilterUnticks) {
    FileNode& folder = add(nullptr, "folder/");
    add(&folder, "large", 500);
    add(&folder, "small", 5);
    FileNode& inner = add(&folder, "inner/");
    add(&inner, "deep-large", 700);
    add(nullptr, "top-small", 5);
    FileNode& topLarge = add(nullptr, "top-large", 900);
    // Any age and at least 100 bytes; under Age::Any the current time of 0 plays no part.
    controller.setFilter(LargeFileFilter(LargeFileFilter::Age::Any, 100, 0));
    // Under the filter the ticked folder gives only matching files at any depth, even inside the
    // collapsed inner: 500 + 700, plus 900 for top-large, makes 2100 bytes.
    controller.toggleNode(folder);
    controller.toggleNode(topLarge);
    std::vector<std::string> taken;
    for (const auto& item : controller.deleteFilesWithDic()) {
        taken.push_back(item.path);
    }
    EXPECT_EQ(taken, (std::vector<std::string>{"/r/folder/large", "/r/folder/inner/deep-large",
                                               "/r/top-large"}));
    EXPECT_EQ(controller.selection().bytes, 2100u);

    // A new filter unticks everything: nothing is left to take and the header goes back to its
    // default.
    controller.setFilter({});
    EXPECT_TRUE(controller.deleteFilesWithDic().empty());
    EXPECT_EQ(recorder.header, LargeFileController::HeaderState{});
}

namespace {

// A remover that refuses one name, as a busy file would.
class RefusingRemover : public FileRemover {
public:
    explicit RefusingRemover(std::string refused) : m_refused(std::move(refused)) {}
    // Only remove behaves differently: a path whose last component equals m_refused fails with
    // EBUSY and a message, and everything else goes to LinuxFileRemover.
    bool isDeletable(const fs::path& path) override {
        return LinuxFileRemover::shared().isDeletable(path);
    }
    bool makeDeletable(const fs::path& path, std::string& error) override {
        return LinuxFileRemover::shared().makeDeletable(path, error);
    }
    RemovalResult remove(const fs::path& path, const RemovalExpectation& expect) override {
        if (path.filename() == m_refused) {
            return RemovalResult::failure(EBUSY, path.string() + ": Device or resource busy");
        }
        return LinuxFileRemover::shared().remove(path, expect);
    }

private:
    std::string m_refused;
};

// A scanned fixture: four top-level entries, one of them a folder of two files.
class Removal : public ::testing::Test {
protected:
    Removal() {
        // Sizes a 40, b 30, c 20 and dir 5 + 4 = 9, so the roots end up in that order.
        tree.write("pick/a", std::string(40, 'a'));
        tree.write("pick/b", std::string(30, 'b'));
        tree.write("pick/c", std::string(20, 'c'));
        tree.write("pick/dir/x", std::string(5, 'x'));
        tree.write("pick/dir/y", std::string(4, 'y'));
        controller.setSystemFiles({});
        controller.setDelegate(&recorder);
        // The scan runs inline to its end, so each test starts from a complete tree.
        controller.scanAllRootFileNodes(roots, (tree.root() / "pick").string(), kInline)
            ->getRootNodeListWithPath();
    }

    // An unknown name throws, which fails the test.
    FileNode& top(const char* name) {
        for (const auto& node : *roots) {
            if (node->displayName() == name) {
                return *node;
            }
        }
        throw std::runtime_error(name);
    }

    // Removes whatever is ticked now; the dispatcher counts reports and requests a stop on report
    // stopAfterReports, which the default -1 never reaches since the count starts at 1.
    RemovalSummary remove(FileRemover& remover, std::stop_source stop = {},
                          int stopAfterReports = -1) {
        PrivilegedRemoval rights(remover);
        RemovalSummary summary;
        int reports = 0;
        controller.removeSelectFilesWithDic(
            controller.deleteFilesWithDic(), stop.get_token(),
            [&](const std::function<void()>& change) {
                change();
                if (++reports == stopAfterReports) {
                    stop.request_stop();
                }
            },
            rights, summary);
        return summary;
    }

    TempTree tree;
    std::shared_ptr<FileNode::List> roots = std::make_shared<FileNode::List>();
    LargeFileController controller;
    Recorder recorder;
};

} // namespace

TEST_F(Removal, OneItemReportsThirtyThenAHundred) {
    controller.toggleNode(top("b"));
    const RemovalSummary summary = remove(LinuxFileRemover::shared());
    // With one item the reports are 30 and then 100; b's node leaves the tree and 30 bytes count
    // as freed.
    EXPECT_EQ(recorder.progress, (std::vector<int>{30, 100}));
    EXPECT_FALSE(fs::exists(tree.root() / "pick/b"));
    EXPECT_EQ(summary.freedBytes(), 30U);
    EXPECT_EQ(roots->size(), 3U);
}

TEST_F(Removal, FourItemsReportInQuartersAndTakeAFolderWhole) {
    for (const char* name : {"a", "b", "c", "dir"}) {
        controller.toggleNode(top(name));
    }
    remove(LinuxFileRemover::shared());
    // Four items report 0 before the first and a quarter after each; dir goes as one item, leaving
    // pick empty and the header reset.
    EXPECT_EQ(recorder.progress, (std::vector<int>{0, 25, 50, 75, 100}));
    EXPECT_TRUE(fs::is_empty(tree.root() / "pick"));
    EXPECT_TRUE(roots->empty());
    EXPECT_EQ(recorder.header, (LargeFileController::HeaderState{}));
}

TEST_F(Removal, AFileInsideAFolderLeavesTheFolderSmallerAndUnticked) {
    FileNode& dir = top("dir");
    // Expanding makes x a listed row; it comes first since 5 > 4.
    controller.expandNode(dir);
    FileNode& x = *dir.children().front();
    ASSERT_EQ(x.displayName(), "x");
    controller.toggleNode(x);
    remove(LinuxFileRemover::shared());
    EXPECT_FALSE(fs::exists(tree.root() / "pick/dir/x"));
    EXPECT_TRUE(fs::exists(tree.root() / "pick/dir/y"));
    // dir shrinks by x's 5 bytes to 4, keeps y and is no longer ticked.
    EXPECT_EQ(dir.size, 4U);
    EXPECT_EQ(dir.children().size(), 1U);
    EXPECT_EQ(dir.state, FileNode::kUnsel);
}

TEST_F(Removal, AStopLeavesTheRestInTheTreeUnticked) {
    for (const char* name : {"a", "b", "c"}) {
        controller.toggleNode(top(name));
    }
    // Stopped while the first item goes: it goes, the others stay.
    const RemovalSummary summary = remove(LinuxFileRemover::shared(), {}, 2);
    EXPECT_FALSE(fs::exists(tree.root() / "pick/a"));
    EXPECT_TRUE(fs::exists(tree.root() / "pick/b"));
    EXPECT_TRUE(fs::exists(tree.root() / "pick/c"));
    // Report 0 comes first and the stop is requested on the second; only the closing 100 follows,
    // and b, c and dir stay unticked.
    EXPECT_EQ(recorder.progress, (std::vector<int>{0, 100}));
    EXPECT_EQ(roots->size(), 3U);
    for (const auto& node : *roots) {
        EXPECT_EQ(node->state, FileNode::kUnsel) << node->path();
    }
    EXPECT_EQ(summary.heading(LargeFileController::kEndWording), "Removal stopped");
}

TEST_F(Removal, AFailedDeleteIsLoggedCountedAndDroppedFromTheTree) {
    controller.toggleNode(top("a"));
    controller.toggleNode(top("c"));
    // a is refused and c goes.
    RefusingRemover remover("a");
    LogCapture log;
    const RemovalSummary summary = remove(remover);
    const std::string reason = (tree.root() / "pick/a").string() + ": Device or resource busy";
    EXPECT_TRUE(log.contains("--delete file error ---::" + reason));
    EXPECT_TRUE(fs::exists(tree.root() / "pick/a"));
    EXPECT_FALSE(fs::exists(tree.root() / "pick/c"));
    // Both leave the tree, a though it is still on disk, so b and dir remain; the summary counts
    // one stayed and keeps its reason.
    EXPECT_EQ(roots->size(), 2U);
    EXPECT_EQ(summary.stayedCount(), 1U);
    EXPECT_EQ(summary.firstReasons().front(), reason);
}

TEST_F(Removal, AnItemReplacedSinceTheScanStays) {
    controller.toggleNode(top("dir"));
    // After dir is ticked, its path becomes a link to the moved folder; removal must not reach
    // through the link, so x survives and the item counts as stayed.
    fs::rename(tree.root() / "pick/dir", tree.root() / "pick/dir-was");
    fs::create_directory_symlink(tree.root() / "pick/dir-was", tree.root() / "pick/dir");
    const RemovalSummary summary = remove(LinuxFileRemover::shared());
    EXPECT_TRUE(fs::exists(tree.root() / "pick/dir-was/x"));
    EXPECT_EQ(summary.stayedCount(), 1U);
}
