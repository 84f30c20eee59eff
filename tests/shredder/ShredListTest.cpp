/*
 * Tests for ShredList, the list of chosen files and folders behind the erase screen, and for
 * ShredExpansion, which turns one chosen path into the items the erasing engine works through. A
 * test adds paths with addPaths, toggles ticks with selectListButton or setAllSelectOrNoSelect,
 * expands the ticked rows with engineList, and then hands the planned and returned items to
 * finishRun, which fills a RemovalSummary. Each test builds its own temporary tree through the
 * Chosen fixture or a TempTree, and later checks read back what earlier steps left on disk.
 */
#include "shredder/ShredList.h"

#include "shredder/ShredExpansion.h"
#include "support/TempTree.h"

#include <algorithm>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Flattens each item into "path[/]=status" so that one comparison checks the path, the folder flag
// and the status together; a folder gets a trailing slash and an item with no status ends in a
// bare "=".
std::vector<std::string> urls(const std::vector<ShredItem>& items) {
    std::vector<std::string> paths;
    paths.reserve(items.size());
    for (const ShredItem& item : items) {
        paths.push_back(item.url + (item.isDir ? "/" : "") + "=" + item.failStr);
    }
    return paths;
}

// A fixture tree with known sizes: notes.txt is 5 bytes, photo.JPG is 2 bytes, and folder F holds
// a 3-byte file, a 1-byte file in sub and a link pointing outside the chosen tree.
struct Chosen {
    Chosen() {
        file = tree.write("pick/notes.txt", "12345");
        other = tree.write("pick/photo.JPG", "xy");
        folder = tree.mkdir("pick/F");
        tree.write("pick/F/a", "abc");
        tree.write("pick/F/sub/b", "b");
        tree.write("pick/Tool.app/bin/tool", "whole");
        // This file is reachable only through F/link, so any expansion that followed the link
        // would list it.
        tree.write("outside/kept", "not reached through the link");
        tree.symlink((tree.root() / "outside").string(), "pick/F/link");
    }
    // Resolves a path relative to the fixture root, for building expected URLs.
    std::string at(const char* relative) const { return (tree.root() / relative).string(); }

    TempTree tree;
    fs::path file, other, folder;
};

} // namespace

// Each case makes two addPaths calls on a fresh list, so the second call sees what the first one
// already listed.
TEST(ShredList, AddingRules) {
    struct Case {
        const char* what;
        std::vector<std::string> first, second; // two choices in a row
        std::vector<std::string> listed;
        // The value the second addPaths call is expected to return: false once the root stops that
        // call partway.
        bool secondCompletes;
    };
    Chosen chosen;
    const std::string a = chosen.file.string(), b = chosen.other.string(),
                      f = chosen.folder.string();
    for (const Case& c : {
             // The third case stops at "/", so f is never added and the call returns false; the
             // fourth shows that a root at the front adds nothing, not even the a that follows it.
             Case{"in order, ticked", {a, f}, {b}, {a, f, b}, true},
             Case{"a listed path is skipped", {a}, {b, a, b}, {a, b}, true},
             Case{"the root ends the choice", {a}, {b, "/", f}, {a, b}, false},
             Case{"the root first adds nothing", {}, {"/", a}, {}, false},
         }) {
        ShredList list;
        EXPECT_TRUE(list.addPaths(c.first)) << c.what;
        EXPECT_EQ(list.addPaths(c.second), c.secondCompletes) << c.what;
        std::vector<std::string> listed;
        // Every row that gets added is expected to come in ticked.
        for (const ShredItem& item : list.valueArr()) {
            listed.push_back(item.url);
            EXPECT_TRUE(item.isSelect) << c.what;
        }
        EXPECT_EQ(listed, c.listed) << c.what;
    }
}

// addFileToArr builds one row straight from a path, with no list involved.
TEST(ShredList, ARowShowsNameSizeAndType) {
    Chosen chosen;
    const ShredItem file = ShredList::addFileToArr(chosen.at("pick/photo.JPG"));
    EXPECT_EQ(file.name, "photo.JPG");
    // Two bytes, from the "xy" written by the fixture.
    EXPECT_EQ(file.size, 2);
    EXPECT_EQ(file.type, "JPG");
    EXPECT_FALSE(file.isDir);
    const ShredItem folder = ShredList::addFileToArr(chosen.folder.string());
    EXPECT_EQ(folder.name, "F");
    // A folder's size is expected to be zero, not the total of its contents.
    EXPECT_EQ(folder.size, 0);
    EXPECT_EQ(folder.type, "Folder");
    EXPECT_TRUE(folder.isDir);
    // A link to a folder shows as a folder, as the file manager shows it.
    chosen.tree.symlink(chosen.folder.string(), "pick/to-F");
    // isDir here follows the link to its target, unlike the engine expansion, which keeps links as
    // plain entries.
    EXPECT_TRUE(ShredList::addFileToArr(chosen.at("pick/to-F")).isDir);
}

// The header state is worked out from the rows' ticks: all ticked, none ticked or a mix.
TEST(ShredList, HeaderTickFollowsTheRows) {
    Chosen chosen;
    ShredList list;
    // With no rows there is nothing ticked, so an empty list reads as unticked, and toggling it
    // leaves it that way.
    EXPECT_EQ(list.aSelectAllState(), ShredList::Unselected) << "an empty list";
    list.setAllSelectOrNoSelect();
    EXPECT_EQ(list.aSelectAllState(), ShredList::Unselected);
    list.addPaths({chosen.file.string(), chosen.other.string(), chosen.folder.string()});
    EXPECT_EQ(list.aSelectAllState(), ShredList::Selected);
    // Unticking row 1 out of three leaves a mix, so the header turns half-ticked.
    list.selectListButton(1);
    EXPECT_EQ(list.aSelectAllState(), ShredList::HalfSelected);
    list.setAllSelectOrNoSelect();
    EXPECT_EQ(list.aSelectAllState(), ShredList::Selected) << "half ticks all";
    list.setAllSelectOrNoSelect();
    EXPECT_EQ(list.aSelectAllState(), ShredList::Unselected) << "all unticks all";
    // Ticking row 0 again after all were unticked gives a mix; the index 7 lies past the three
    // rows and is expected to change nothing.
    list.selectListButton(0);
    list.selectListButton(7);
    EXPECT_EQ(list.aSelectAllState(), ShredList::HalfSelected);
}

// Ticked rows only, in list order; a folder's entries (links unfollowed) before it, each
// sub-folder right after its own entries; a bundle is a folder like any other.
TEST(ShredList, EngineListExpandsTickedFolders) {
    // Row 2 (photo.JPG) is unticked below, so the expected engine list skips it; within F, the
    // expected order is a, link, sub/b, sub and then F itself, so a folder always comes after
    // everything it contains.
    Chosen chosen;
    ShredList list;
    list.addPaths({chosen.file.string(), chosen.folder.string(), chosen.other.string(),
                   chosen.at("pick/Tool.app")});
    list.selectListButton(2);
    EXPECT_EQ(urls(ShredList::engineList(list.valueArr())),
              (std::vector<std::string>{
                  chosen.at("pick/notes.txt") + "=", chosen.at("pick/F/a") + "=",
                  chosen.at("pick/F/link") + "=", chosen.at("pick/F/sub/b") + "=",
                  chosen.at("pick/F/sub") + "/=", chosen.at("pick/F") + "/=",
                  chosen.at("pick/Tool.app/bin/tool") + "=",
                  chosen.at("pick/Tool.app/bin") + "/=", chosen.at("pick/Tool.app") + "/="}));
}

TEST(ShredList, AfterARunErasedRowsLeaveAndWhatStayedStaysTicked) {
    Chosen chosen;
    ShredList list;
    list.addPaths({chosen.file.string(), chosen.folder.string(), chosen.other.string()});
    list.selectListButton(2); // photo.JPG stays out of the run
    // The plan covers notes.txt, then F's contents and F; results mark every item "Success", but
    // the files removed below decide what finishRun reports.
    const std::vector<ShredItem> planned = ShredList::engineList(list.valueArr());
    // notes.txt went; inside F, a went but sub/b stayed, so F stayed too.
    std::vector<ShredItem> results = planned;
    for (ShredItem& item : results) {
        item.failStr = "Success";
    }
    // Only these three are removed, so sub/b is still on disk and both sub and F remain.
    fs::remove(chosen.file);
    fs::remove(chosen.at("pick/F/a"));
    fs::remove(chosen.at("pick/F/link"));

    RemovalSummary summary;
    // false means the run was not stopped; ended holds one entry for each ticked row, judged by
    // what is still on disk.
    const auto ended = list.finishRun(planned, results, false, summary);
    EXPECT_EQ(urls(ended), (std::vector<std::string>{chosen.file.string() + "=Erased",
                                                     chosen.folder.string() + "/=Failed"}));
    EXPECT_EQ(urls(list.valueArr()), (std::vector<std::string>{chosen.folder.string() + "/=Failed",
                                                               chosen.other.string() + "="}));
    EXPECT_TRUE(list.valueArr()[0].isSelect);
    EXPECT_FALSE(list.valueArr()[1].isSelect);
    // Freed bytes: 5 for notes.txt, 3 for F/a, and the link's own size, which is the length of its
    // target path string; e.g. a 20-character target gives 5 + 3 + 20 = 28.
    EXPECT_EQ(summary.freedBytes(), 5U + 3U + (chosen.tree.root() / "outside").string().size());
    // One byte, from the "b" still in F/sub.
    EXPECT_EQ(summary.stayedBytes(), 1U) << "what F still holds";
    EXPECT_EQ(summary.firstReasons(),
              std::vector<std::string>{chosen.folder.string() + ": could not be erased"});
    // The heading is chosen from the kEndWording texts, using the incomplete wording because a row
    // failed.
    EXPECT_EQ(summary.heading(ShredList::kEndWording), "Erasing incomplete");
}

TEST(ShredList, AStoppedRunNamesWhatItDidNotReach) {
    Chosen chosen;
    ShredList list;
    list.addPaths({chosen.file.string(), chosen.other.string()});
    // Both rows are ticked, so the plan holds notes.txt and then photo.JPG.
    const std::vector<ShredItem> planned = ShredList::engineList(list.valueArr());
    fs::remove(chosen.file);
    ShredItem erased = planned[0];
    erased.failStr = "Success";
    RemovalSummary summary;
    // Passing true with one result, for the first planned item only, stands for a run stopped
    // before it reached photo.JPG.
    const auto ended = list.finishRun(planned, {erased}, true, summary);
    EXPECT_EQ(urls(ended), (std::vector<std::string>{chosen.file.string() + "=Erased",
                                                     chosen.other.string() + "=Failed"}));
    // A row the run never reached fails with the "not reached before the stop" reason rather than
    // a reason from the engine.
    EXPECT_EQ(summary.firstReasons(),
              std::vector<std::string>{chosen.other.string() + ": not reached before the stop"});
    EXPECT_EQ(summary.heading(ShredList::kEndWording), "Erasing stopped");
}

// A row whose engine items failed names the first one and its reason; a folder that is gone
// but was moved away meanwhile (its items failed) is not "Erased".
TEST(ShredList, AFailedRowGivesTheEnginesReason) {
    Chosen chosen;
    ShredList list;
    list.addPaths({chosen.folder.string()});
    const std::vector<ShredItem> planned = ShredList::engineList(list.valueArr());
    // Every engine item fails with the same reason, and the first one in plan order is F/a.
    std::vector<ShredItem> results = planned;
    for (ShredItem& item : results) {
        item.failStr = "Fail";
        item.reason = "changed since it was listed; left alone";
    }
    // Moving F away makes its path vanish, so a check based on disk alone would call it erased;
    // the failed items must win.
    fs::rename(chosen.folder, chosen.at("pick/F.moved"));
    RemovalSummary summary;
    const auto ended = list.finishRun(planned, results, false, summary);
    EXPECT_EQ(urls(ended), std::vector<std::string>{chosen.folder.string() + "/=Failed"});
    EXPECT_EQ(summary.firstReasons(),
              std::vector<std::string>{chosen.at("pick/F/a") +
                                       ": changed since it was listed; left alone"});
    // Nothing counts as freed, because no item succeeded.
    EXPECT_EQ(summary.freedBytes(), 0U);
}

// The listing goes by descriptors: a link is the link however it is written, every item
// carries its folder's identity and its own, and a tree deeper than the usual limit of
// open descriptors is listed to its bottom.
TEST(ShredExpansion, ListsByDescriptorsToTheBottom) {
    // Every path the listing reaches in this test is built under the temporary tree.
    TempTree tree;
    tree.write("outside/kept", "not reached through the link");
    const fs::path link = tree.symlink((tree.root() / "outside").string(), "pick/L");
    // With one, two or no trailing slashes, the link must still come back as a single non-folder
    // item at the link's own path, not as its target folder.
    for (const std::string& written : {link.string() + "/", link.string() + "//", link.string()}) {
        const auto choice = ShredExpansion::choose(written);
        ASSERT_EQ(choice.items.size(), 1U) << written;
        EXPECT_EQ(choice.items[0].url, link.string());
        EXPECT_FALSE(choice.items[0].isDir);
    }
    // A chosen root or a missing path is refused with a text and yields no listing.
    EXPECT_EQ(ShredExpansion::choose("/").refusal, "the root folder is never erased");
    EXPECT_EQ(ShredExpansion::choose((tree.root() / "none").string()).refusal,
              "no such file or folder");

    // Deep enough that holding one open descriptor for each level would exceed the lowered limit
    // set below.
    constexpr int kDepth = 1500;
    const fs::path deep = tree.mkdirDeep("deep", kDepth, 0);
    // Out of descriptors, the listing says where it stopped instead of passing it off as
    // empty.
    struct rlimit limit {};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Keeps the hard limit and drops only the soft limit to 256, well under the 1500 levels, so
    // the listing runs out of descriptors.
    const rlimit few{256, limit.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &few);
    // The old limit is put back right after this call, so the assertions and the full listing
    // below run with it.
    const auto cut = ShredExpansion::choose(deep.string());
    ::setrlimit(RLIMIT_NOFILE, &limit);
    // The expected reason carries the system's error text for running out of descriptors.
    EXPECT_TRUE(std::any_of(cut.items.begin(), cut.items.end(), [](const ShredItem& item) {
        return item.reason.find("Too many open files") != std::string::npos;
    }));

    const auto choice = ShredExpansion::choose(deep.string());
    // Expects kDepth plus two entries for kDepth nested folders: one for each level, the file at
    // the bottom and the chosen folder itself; e.g. 1500 levels give 1502.
    ASSERT_EQ(choice.items.size(), static_cast<std::size_t>(kDepth) + 2);
    EXPECT_TRUE(choice.items.front().url.ends_with("/d/bottom"));
    for (std::size_t i = 0; i < choice.items.size(); ++i) {
        const ShredItem& item = choice.items[i];
        EXPECT_TRUE(item.reason.empty()) << i << ": " << item.reason;
        // Each item needs both a parent identity and its own identity, or the chain check below
        // cannot run.
        ASSERT_TRUE(item.parent && item.identity) << i;
        if (i + 1 < choice.items.size()) {
            // The items run from the bottom up, so each item's parent is the identity of the entry
            // right after it.
            EXPECT_EQ(*item.parent, *choice.items[i + 1].identity) << "listed in the next one";
        }
    }
    // The last entry is the chosen folder, identified by an identity read from its path.
    EXPECT_EQ(*choice.items.back().identity, *FileIdentity::ofPath(deep));
}
