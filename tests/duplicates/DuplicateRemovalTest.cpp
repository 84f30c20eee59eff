/*
 * Exercises DuplicateRemoval, the job that deletes ticked copies found by DuplicateSearch, when
 * files change between the search and the removal. Each test builds identical files in a TempTree
 * and searches them. It then picks the ticked leaves out of the result tree and may edit, touch,
 * replace, relink or delete files. Only then does it build the job over those leaves and a
 * PrivilegedRemoval wrapping a FileRemover. The job's run reports one Outcome per copy through a
 * callback, and afterwards freedBytes and summary describe the whole job. The order search,
 * change, construct, run matters, because the job compares each copy with what the search
 * recorded.
 */
#include "duplicates/DuplicateRemoval.h"

#include "common/PrivilegedRemoval.h"
#include "duplicates/DuplicateNodeData.h"
#include "duplicates/DuplicateSearch.h"
#include "platform/removal/LinuxFileRemover.h"
#include "support/TempTree.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// Returns nullptr when getDuplicateFiles reports failure, so a test can ASSERT_TRUE on the tree
// before picking leaves from it.
TreeNode::Ptr search(const fs::path& root) {
    DuplicateSearch opt;
    opt.beginSearchAtPath(root.string(), 0);
    TreeNode::Ptr tree;
    return opt.getDuplicateFiles(tree) ? tree : nullptr;
}

// Walks the two levels of the result, groups under the root and copies under each group, and
// matches the full path string stored as the leaf's name; a path the search did not group gives
// nullptr.
TreeNode::Ptr leafAt(const TreeNode::Ptr& tree, const fs::path& path) {
    for (const auto& group : tree->children()) {
        for (const auto& leaf : group->children()) {
            if (static_cast<const DuplicateNodeData&>(leaf->nodeData()).name == path.string()) {
                return leaf;
            }
        }
    }
    return nullptr;
}

// Runs a job over the given copies; answers each copy's outcome ("removed" or why it stayed),
// joined with ";".
std::string runJob(DuplicateRemoval& job) {
    std::string outcomes;
    job.run({}, [&](std::size_t, const DuplicateRemoval::Outcome& outcome) {
        // The separator goes in only once something is already recorded, so two removals read
        // "removed;removed" and one reads "removed".
        outcomes += (outcomes.empty() ? "" : ";") + (outcome.removed ? "removed" : outcome.reason);
    });
    return outcomes;
}

// Keeps the order and any repeats of paths, so listing a path twice hands the job the same leaf
// twice.
std::vector<TreeNode::Ptr> leavesAt(const TreeNode::Ptr& tree, const std::vector<fs::path>& paths) {
    std::vector<TreeNode::Ptr> leaves;
    leaves.reserve(paths.size());
    for (const fs::path& path : paths) {
        leaves.push_back(leafAt(tree, path));
    }
    return leaves;
}

void setModified(const fs::path& path, const struct timespec& when) {
    // Sets access and modification time alike; AT_SYMLINK_NOFOLLOW changes a link's own times, not
    // its target's. Errors are not checked.
    const struct timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

struct timespec modifiedOf(const fs::path& path) {
    // Zero-initialised, so a failed lstat yields a zero time; lstat describes a link itself rather
    // than what it points to.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mtim;
}

void append(const fs::path& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs.
    std::ofstream(path, std::ios::app) << text;
}

// The copies a/x.dat, b/x.dat, ... of one content below root.
struct Copies {
    TempTree tree;
    // Member order matters: tree is declared first, so it exists when root is made from it.
    fs::path root = tree.mkdir("root");
    std::vector<fs::path> paths;

    // Copy i lives in the folder named by the letter 'a' + i, so three copies are a/x.dat, b/x.dat
    // and c/x.dat; the content is 21 bytes, the figure the summary test expects.
    explicit Copies(int count) {
        for (int i = 0; i < count; ++i) {
            paths.push_back(
                tree.write("root/" + std::string(1, static_cast<char>('a' + i)) + "/x.dat",
                           "the same twenty bytes"));
        }
    }
    // Indices must lie below the count given to the constructor; they are not checked.
    std::vector<fs::path> at(const std::vector<int>& indices) const {
        std::vector<fs::path> chosen;
        chosen.reserve(indices.size());
        for (const int index : indices) {
            chosen.push_back(paths[static_cast<std::size_t>(index)]);
        }
        return chosen;
    }
    // Which copies still hold the content they were found with, as "1" or "0" each.
    std::string intact() const {
        std::string text;
        for (const fs::path& path : paths) {
            std::ifstream in(path);
            const std::string content((std::istreambuf_iterator<char>(in)), {});
            // A symlink counts as "0" even when reading through it yields the same content, since
            // it is no longer the file that was found.
            text += !fs::is_symlink(path) && content == "the same twenty bytes" ? '1' : '0';
        }
        return text;
    }
};

// The same item again under the same name and time, but another inode.
void replaceWithTwin(const fs::path& path) {
    // Taken before copying so the twin can carry the original modification time; copy_file alone
    // would give the twin a fresh one.
    const struct timespec when = modifiedOf(path);
    const fs::path twin = path.string() + ".new";
    fs::copy_file(path, twin);
    setModified(twin, when);
    // The rename swaps the twin into place, keeping name, content and time as found but with a new
    // inode, so content and time checks alone cannot tell it apart.
    fs::rename(twin, path);
}

} // namespace

// Each case ticks some copies, makes one change after the search, and expects the joined outcomes
// plus the intact string, one digit per copy in folder order.
TEST(DuplicateRemoval, ACopyGoesOnlyWhileItAndAnotherCopyStayAsFound) {
    using Change = void (*)(const std::vector<fs::path>& copies);
    struct Case {
        const char* what;
        int copies;
        std::vector<int> ticked;
        Change afterSearch;
        std::string outcomes;
        const char* intact;
    };
    // kChanged is the reason the job gives for a copy that stayed because something differs from
    // the search.
    const char* changed = DuplicateRemoval::kChanged;
    const std::string twice = std::string(changed) + ";" + changed;
    const Case cases[] = {
        {"nothing changed", 2, {0}, [](const auto&) {}, "removed", "01"},
        {"ticked copy edited", 2, {0}, [](const auto& c) { append(c[0], "!"); }, changed, "01"},
        {"ticked copy touched",
         2,
         {0},
         [](const auto& c) {
             // Moves the modification time five seconds later without touching the content; the
             // expected "11" shows a changed time alone keeps the ticked copy.
             setModified(c[0], {modifiedOf(c[0]).tv_sec + 5, 0});
         },
         changed,
         "11"},
        {"ticked copy replaced",
         2,
         {0},
         [](const auto& c) { replaceWithTwin(c[0]); },
         changed,
         "11"},
        {"ticked copy now a link",
         2,
         {0},
         [](const auto& c) {
             // The ticked name becomes a link to the kept copy; intact reads "01" because a link
             // counts as not intact, while the job leaves both names alone.
             fs::remove(c[0]);
             fs::create_symlink(c[1], c[0]);
         },
         changed,
         "01"},
        {"kept copy edited", 2, {0}, [](const auto& c) { append(c[1], "!"); }, changed, "10"},
        {"kept copy gone", 2, {0}, [](const auto& c) { fs::remove(c[1]); }, changed, "10"},
        {"kept copy replaced", 2, {0}, [](const auto& c) { replaceWithTwin(c[1]); }, changed, "11"},
        // The first ticked copy is kept for want of another; kept and unchanged, it lets the
        // second go.
        {"the only unticked copy edited",
         3,
         {0, 1},
         [](const auto& c) { append(c[2], "!"); },
         std::string(changed) + ";removed",
         "100"},
        {"unticked edited, first ticked edited",
         3,
         {0, 1},
         [](const auto& c) {
             append(c[2], "!");
             append(c[0], "!");
         },
         twice,
         "010"},
        {"whole group confirmed", 2, {1, 0}, [](const auto&) {}, "removed;removed", "00"},
        {"whole group confirmed, one edited",
         2,
         {0, 1},
         [](const auto& c) { append(c[1], "!"); },
         std::string("removed;") + changed,
         "00"},
    };
    // Every case gets its own TempTree and search, so no change leaks into the next case.
    for (const Case& c : cases) {
        Copies copies(c.copies);
        const TreeNode::Ptr tree = search(copies.root);
        ASSERT_TRUE(tree) << c.what;
        c.afterSearch(copies.paths);
        PrivilegedRemoval rights(LinuxFileRemover::shared());
        DuplicateRemoval job(leavesAt(tree, copies.at(c.ticked)), rights);
        EXPECT_EQ(runJob(job), c.outcomes) << c.what;
        EXPECT_EQ(copies.intact(), c.intact) << c.what;
    }
}

// The copy's folder gave way to a link to another folder holding another name of the same
// file: that name is not what the search found there.
TEST(DuplicateRemoval, TheSameFileReachedThroughAnotherFolderStays) {
    Copies copies(2);
    const fs::path elsewhere = copies.tree.mkdir("elsewhere");
    // Gives copy a's inode a second name outside the search root.
    fs::create_hard_link(copies.paths[0], elsewhere / "x.dat");
    const TreeNode::Ptr tree = search(copies.root);
    fs::rename(copies.root / "a", copies.root / "a-moved");
    // After the search, root/a becomes a link to elsewhere, so the path the search found now
    // reaches the same inode through another folder; the job must refuse it, and elsewhere/x.dat
    // must survive.
    fs::create_directory_symlink(elsewhere, copies.root / "a");
    PrivilegedRemoval rights(LinuxFileRemover::shared());
    DuplicateRemoval job(leavesAt(tree, copies.at({0})), rights);
    EXPECT_EQ(runJob(job), DuplicateRemoval::kChanged);
    EXPECT_TRUE(fs::exists(elsewhere / "x.dat"));
}

namespace {

// The ordinary delete, after a test's last-moment change to the item.
class LateChange : public FileRemover {
public:
    // Permission checks pass straight to the shared Linux remover; only remove behaves
    // differently.
    bool isDeletable(const fs::path& path) override {
        return LinuxFileRemover::shared().isDeletable(path);
    }
    bool makeDeletable(const fs::path& path, std::string& error) override {
        return LinuxFileRemover::shared().makeDeletable(path, error);
    }
    RemovalResult remove(const fs::path& path, const RemovalExpectation& expect) override {
        // The edit lands just before the delete, after the job has looked at the copy, so only
        // what remove does with the expectation can notice it.
        append(path, "written in the last moment");
        return LinuxFileRemover::shared().remove(path, expect);
    }
};

} // namespace

TEST(DuplicateRemoval, AnEditRightBeforeTheUnlinkKeepsTheCopy) {
    Copies copies(2);
    const TreeNode::Ptr tree = search(copies.root);
    LateChange remover;
    PrivilegedRemoval rights(remover);
    DuplicateRemoval job(leavesAt(tree, copies.at({0})), rights);
    EXPECT_EQ(runJob(job), DuplicateRemoval::kChanged);
    EXPECT_TRUE(fs::exists(copies.paths[0]));
    // Nothing was removed, so nothing counts as freed.
    EXPECT_EQ(job.freedBytes(), 0u);
    // The end of the removal names the copy that stayed.
    const RemovalSummary& summary = job.summary();
    EXPECT_EQ(summary.heading(DuplicateRemoval::kEndWording), "Removal incomplete");
    // 21 bytes is the length of one copy's content.
    EXPECT_EQ(summary.stayedLine(DuplicateRemoval::kEndWording),
              "1 copy (21 bytes) could not be removed.");
    EXPECT_EQ(summary.firstReasons(),
              std::vector<std::string>{copies.paths[0].string() + ": changed since the search"});
}

// Two copies go, but one of them has another name outside the search: only the other's
// bytes are freed. A copy listed twice is removed, and counted, once.
TEST(DuplicateRemoval, FreedBytesAreWhatTheFileSystemGotBack) {
    Copies copies(3);
    // The second copy gains a name outside the searched root, so removing b/x.dat frees no space.
    fs::create_hard_link(copies.paths[1], copies.tree.root() / "elsewhere.dat");
    const TreeNode::Ptr tree = search(copies.root);
    PrivilegedRemoval rights(LinuxFileRemover::shared());
    DuplicateRemoval job(leavesAt(tree, copies.at({0, 1, 0})), rights);
    // The repeated index 0 is merged, leaving two leaves from three.
    ASSERT_EQ(job.leaves().size(), 2u);
    EXPECT_EQ(runJob(job), "removed;removed");
    // Only copy a's 21 bytes come back; b's inode lives on through elsewhere.dat.
    EXPECT_EQ(job.freedBytes(), 21u);
    // Copies a and b are gone by path; c was never ticked.
    EXPECT_EQ(copies.intact(), "001");
}

// A stop asked while a copy goes (as when the screen closes) lets that copy finish and be
// reported; no later copy is touched.
TEST(DuplicateRemoval, AStopEndsTheJobAfterTheCopyUnderWay) {
    Copies copies(4);
    const TreeNode::Ptr tree = search(copies.root);
    PrivilegedRemoval rights(LinuxFileRemover::shared());
    DuplicateRemoval job(leavesAt(tree, copies.at({0, 1, 2})), rights);
    std::stop_source stop;
    std::vector<std::size_t> reported;
    // The callback asks for a stop after the first report, while the job is still handling that
    // copy.
    job.run(stop.get_token(), [&](std::size_t index, const DuplicateRemoval::Outcome& outcome) {
        EXPECT_TRUE(outcome.removed);
        reported.push_back(index);
        stop.request_stop();
    });
    EXPECT_EQ(reported, std::vector<std::size_t>{0});
    // Copy a is removed; b and c were ticked but never touched; d was never ticked.
    EXPECT_EQ(copies.intact(), "0111");
    EXPECT_EQ(job.summary().heading(DuplicateRemoval::kEndWording), "Removal stopped");
}

TEST(DuplicateRemoval, ABundleGoesOnlyWhileItsTwinHoldsTheSameFiles) {
    // Runs once with the twin bundle untouched and once with a file added to it after the search.
    for (const bool twinChanged : {false, true}) {
        TempTree tree;
        const fs::path root = tree.mkdir("root");
        for (const char* bundle : {"root/Editor.app", "root/Editor copy.app"}) {
            tree.write(std::string(bundle) + "/Contents/MacOS/editor", "binary");
            tree.write(std::string(bundle) + "/Contents/Info.plist", "<plist/>");
        }
        const TreeNode::Ptr result = search(root);
        ASSERT_TRUE(result);
        if (twinChanged) {
            // Adding a file after the search changes the twin's contents, so it no longer vouches
            // for Editor.app.
            tree.write("root/Editor copy.app/Contents/Resources/added", "more");
        }
        PrivilegedRemoval rights(LinuxFileRemover::shared());
        DuplicateRemoval job(leavesAt(result, {root / "Editor.app"}), rights);
        EXPECT_EQ(runJob(job), twinChanged ? DuplicateRemoval::kChanged : "removed");
        // Editor.app stays exactly when its twin changed.
        EXPECT_EQ(fs::exists(root / "Editor.app"), twinChanged);
        // The twin is never ticked, so it stays in both runs.
        EXPECT_TRUE(fs::exists(root / "Editor copy.app/Contents/MacOS/editor"));
    }
}

namespace {

// An ordinary delete that is always refused for want of permission.
class Refusing : public FileRemover {
public:
    bool isDeletable(const fs::path&) override { return true; }
    bool makeDeletable(const fs::path&, std::string&) override { return true; }
    RemovalResult remove(const fs::path& path, const RemovalExpectation&) override {
        RemovalResult result;
        // Every ordinary removal fails with EACCES, so each copy that goes must go through the
        // elevated route.
        result.error = EACCES;
        result.reason = path.string() + ": " + std::strerror(EACCES);
        return result;
    }
};

} // namespace

// The password prompt, played by a script in place of pkexec, grants once for the job; the
// rights end with it.
TEST(DuplicateRemoval, AdministratorRightsLastAsLongAsTheJob) {
    Copies copies(3);
    // The grant script adds one line to prompts each time it runs, then runs the command it was
    // given.
    const fs::path prompts = copies.tree.root() / "prompts";
    const fs::path grant =
        copies.tree.write("grant", "#!/bin/sh\necho >> '" + prompts.string() + "'\nexec \"$@\"\n");
    // owner_all makes the script executable for the test's user.
    fs::permissions(grant, fs::perms::owner_all);
    // TIDEWELL_ELEVATE names the program used in place of pkexec, here the grant script.
    copies.tree.setEnv("TIDEWELL_ELEVATE", grant.string());
    const TreeNode::Ptr tree = search(copies.root);
    Refusing refusing;
    PrivilegedRemoval rights(refusing);
    DuplicateRemoval job(leavesAt(tree, copies.at({0, 1})), rights);
    // Both ticked copies go despite the refusing remover, so the elevated route did the work.
    EXPECT_EQ(runJob(job), "removed;removed");
    EXPECT_EQ(copies.intact(), "001");
    // Once the job is over, the granted rights are no longer valid.
    EXPECT_FALSE(rights.isValidAuth());
    std::ifstream in(prompts);
    // One line in prompts means two removals needed only one grant.
    EXPECT_EQ(std::count(std::istreambuf_iterator<char>(in), {}, '\n'), 1);
}
