/*
 * Tests DuplicateSearch, which walks a folder with DuplicateFileWalker, compares candidates
 * through Crc64 digests from DuplicateDigester, and returns a tree. The tree has a "Root" node
 * whose children are groups and whose grandchildren are copies, each carrying DuplicateNodeData.
 * Because the walker's order follows the directory listing, several tests first ask the walker for
 * that order and derive the expected groups from it. Others cover digests at chunk edges, bundles,
 * unreadable files, stops, categories, tree sorting and hard links. A DuplicateSearch object that
 * was stopped refuses a second start.
 */
#include "duplicates/DuplicateSearch.h"

#include "duplicates/Crc64.h"
#include "duplicates/DuplicateCategories.h"
#include "duplicates/DuplicateDigester.h"
#include "duplicates/DuplicateFileWalker.h"
#include "duplicates/DuplicateNodeData.h"
#include "support/LogCapture.h"
#include "support/TempTree.h"
#include "support/UnprivilegedRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

namespace fs = std::filesystem;

namespace {

// A fixed seed gives the same bytes on every run; each byte takes the low eight bits of one
// generator output.
std::string randomContent(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (auto& c : text) {
        c = static_cast<char>(random());
    }
    return text;
}

// The static_cast relies on every node in a search result carrying DuplicateNodeData.
const DuplicateNodeData& data(const TreeNode::Ptr& node) {
    return static_cast<const DuplicateNodeData&>(node->nodeData());
}

// Each group as "name: copy, copy, ..." with paths relative to root.
std::vector<std::string> describe(const TreeNode::Ptr& root, const fs::path& base) {
    std::vector<std::string> groups;
    for (const auto& group : root->children()) {
        std::string line = data(group).name + ":";
        for (const auto& leaf : group->children()) {
            line += ' ';
            // Paths are shown relative to base, so root/a/x reads "a/x".
            line += fs::path(data(leaf).name).lexically_relative(base).string();
        }
        groups.push_back(line);
    }
    return groups;
}

// A default stop_token has no stop state, so by default the search cannot be stopped.
TreeNode::Ptr search(const fs::path& root, DuplicateSearch& opt, const std::stop_token& stop = {}) {
    opt.beginSearchAtPath(root.string(), 0, stop);
    TreeNode::Ptr tree;
    return opt.getDuplicateFiles(tree) ? tree : nullptr;
}

// The order in which the walk meets the files (the directory listing decides it).
std::vector<std::string> walkOrder(const fs::path& root) {
    DuplicateFileWalker walker;
    walker.setM_bSearchHiddenFile(true);
    FileItems files;
    std::vector<std::string> bundles;
    // Bundle paths are collected separately and ignored here.
    walker.getListAtPath(root.string(), files, bundles, 0);
    std::vector<std::string> names;
    for (const auto& file : files) {
        names.push_back(fs::path(file->filePathName).lexically_relative(root).string());
    }
    return names;
}

} // namespace

TEST(DuplicateSearch, ThreeIdenticalFilesGiveChildrenCAndAUnderBsName) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        tree.write(std::string("root/") + name, "same content");
    }
    tree.write("root/empty-a");
    tree.write("root/empty-b");
    tree.write("root/different.txt", "other content");
    const auto order = walkOrder(root);
    std::vector<std::string> copies;
    for (const auto& name : order) {
        if (name != "different.txt") {
            copies.push_back(name);
        }
    }
    ASSERT_EQ(copies.size(), 3u); // empty files are never candidates
    // a, b and c are the three same-content names in walk order.
    const std::string a = copies[0], b = copies[1], c = copies[2];

    DuplicateSearch opt;
    const auto result = search(root, opt);
    ASSERT_TRUE(result);
    EXPECT_EQ(data(result).name, "Root");
    // The group is stored as b, c, a, with the matches after the reference a. It is shown from its
    // second entry with wraparound: named after b, listing c, a, b.
    EXPECT_EQ(describe(result, root), std::vector<std::string>{b + ": " + c + " " + a + " " + b});
    const auto group = result->childAtIndex(0);
    EXPECT_EQ(data(group).extendName, "txt");
    // A group's fileSize totals its copies: three copies of the 12-byte "same content".
    EXPECT_EQ(data(group).fileSize, 3u * 12);
    EXPECT_FALSE(data(group).isLeaf);
    EXPECT_TRUE(data(group->childAtIndex(0)).isLeaf);
    EXPECT_TRUE(data(group->childAtIndex(0)).ModificationDate.has_value());
    // A finished search reports 100 percent.
    EXPECT_EQ(opt.getProgress(), 100u);
}

TEST(DuplicateSearch, FirstKilobyteAndTailDecideAndOnlyMatchesAreReadWhole) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    const std::string head = randomContent(1024, 1);
    const std::string tail = randomContent(5000, 2);
    // All four large files are 6024 bytes, 1024 plus 5000, so size alone cannot separate them.
    tree.write("root/head-differs-1", randomContent(6024, 3));
    tree.write("root/head-differs-2", randomContent(6024, 4));
    // This pair shares its first kilobyte but not its tail, so only a whole read can tell them
    // apart.
    tree.write("root/tail-differs-1", head + tail);
    tree.write("root/tail-differs-2", head + randomContent(5000, 5));
    tree.write("root/one-byte-1", "z");
    tree.write("root/one-byte-2", "z");

    const std::uint64_t before = DuplicateDigester::wholeDigestCount();
    DuplicateSearch opt;
    const auto result = search(root, opt);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->numberOfChildren(), 1u);
    // Only the one-byte pair forms a group; whichever copy names the group, the name begins
    // "one-byte-".
    EXPECT_EQ(data(result->childAtIndex(0)).name.substr(0, 9), "one-byte-");
    // Equal first kilobytes: both read whole. Different heads: neither. The one-byte pair was
    // read whole with its head.
    EXPECT_EQ(DuplicateDigester::wholeDigestCount() - before, 2u);
}

TEST(DuplicateSearch, WholeDigestIsOnePassOverTheContentAtChunkBoundaries) {
    TempTree tree;
    DuplicateDigester digests;
    // Sizes sit around chunk edges: 256 KiB, exactly 4 MiB, one byte past 4 MiB, and a file
    // smaller than one chunk.
    for (const std::size_t size : {std::size_t{256} * 1024, std::size_t{4 << 20},
                                   std::size_t{(4 << 20) + 1}, std::size_t{1000}}) {
        const std::string content = randomContent(size, static_cast<unsigned>(size));
        const fs::path path = tree.write("file-" + std::to_string(size), content);
        CandidateFile item;
        item.filePathName = path.string();
        ASSERT_TRUE(digests.getMD5(item)) << size;
        // The md5 field must equal a single Crc64 over the whole content, however the digester
        // splits its reads.
        EXPECT_EQ(item.md5, Crc64::crc64(content.data(), content.size())) << size;
        ASSERT_TRUE(digests.getMD5_1K(item));
        // md5_1k covers min(size, 1024) bytes, which is 1000 for the smallest file.
        EXPECT_EQ(item.md5_1k, Crc64::crc64(content.data(), std::min<std::size_t>(size, 1024)));
    }
    // A sparse file past 1 GiB reads as zeros.
    const std::uint64_t big = (1ULL << 30) + 4096 + 7;
    // 1073745927 bytes, just over 1 GiB; the test relies on it reading back as zeros.
    const fs::path sparse = tree.writeSized("sparse", big);
    std::vector<char> zeros(1 << 20, 0);
    std::uint64_t expected = 0;
    // Builds the expected digest in 1 MiB pieces, the last one 4103 bytes. The fourth argument
    // starts a fresh digest only on the first piece, and expected carries the running value.
    for (std::uint64_t done = 0; done < big; done += zeros.size()) {
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(zeros.size(), big - done));
        expected = Crc64::crc64Buffer(zeros.data(), size, done == 0, expected);
    }
    CandidateFile item;
    item.filePathName = sparse.string();
    ASSERT_TRUE(digests.getMD5(item));
    EXPECT_EQ(item.md5, expected);
    CandidateFile empty;
    empty.filePathName = tree.write("empty").string();
    // An empty file yields no digest.
    EXPECT_FALSE(digests.getMD5(empty));
}

TEST(DuplicateSearch, IdenticalBundlesFormOneGroupBeforeTheFiles) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    for (const char* bundle : {"root/Editor.app", "root/Editor copy.app"}) {
        tree.write(std::string(bundle) + "/Contents/MacOS/editor", "binary");
        tree.write(std::string(bundle) + "/Contents/Info.plist", "<plist/>");
    }
    // Same size and file count, one file's content differs.
    tree.write("root/Other.app/Contents/MacOS/editor", "BINARY");
    tree.write("root/Other.app/Contents/Info.plist", "<plist/>");
    tree.write("root/a.txt", "twin");
    tree.write("root/b.txt", "twin");

    std::vector<std::string> bundleOrder;
    {
        // Only the bundle order is wanted here; the file list goes unused.
        DuplicateFileWalker walker;
        FileItems files;
        walker.setM_bSearchHiddenFile(true);
        walker.getListAtPath(root.string(), files, bundleOrder, 0);
    }
    std::vector<std::string> editors;
    for (const auto& bundle : bundleOrder) {
        if (fs::path(bundle).filename() != "Other.app") {
            editors.push_back(fs::path(bundle).filename().string());
        }
    }
    ASSERT_EQ(editors.size(), 2u);
    DuplicateSearch opt;
    const auto result = search(root, opt);
    ASSERT_TRUE(result);
    const auto lines = describe(result, root);
    ASSERT_EQ(lines.size(), 2u);
    // The bundle group comes first, ahead of the txt pair, named after editors[0] and listing
    // editors[1] then editors[0].
    EXPECT_EQ(lines[0], editors[0] + ": " + editors[1] + " " + editors[0]);
    // A bundle group's extension is "APP", which falls under Others.
    EXPECT_EQ(data(result->childAtIndex(0)).extendName, "APP");
    EXPECT_EQ(DuplicateCategories::categoryOf(data(result->childAtIndex(0)).extendName),
              DuplicateCategories::Others);
    // The txt pair may be named after either copy, since the listing decides.
    EXPECT_TRUE(lines[1].starts_with("a.txt:") || lines[1].starts_with("b.txt:"));
}

TEST(DuplicateSearch, AnUnreadableReferenceLeavesTheOthersToLaterPasses) {
    TempTree tree;
    // Open permissions let the unprivileged run reach the tree.
    fs::permissions(tree.root(), fs::perms::all);
    const fs::path root = tree.mkdir("root");
    fs::permissions(root, fs::perms::all);
    for (const char* name : {"root/x", "root/y", "root/z"}) {
        fs::permissions(tree.write(name, "abc"), fs::perms::all);
    }
    // Mode none takes every permission off x.
    fs::permissions(root / "x", fs::perms::none);
    // Runs the search through runUnprivileged; its result must be present before it is read.
    const auto result = runUnprivileged([&] {
        LogCapture log;
        DuplicateSearch opt;
        const auto found = search(root, opt);
        std::string text =
            log.contains("open file:" + (root / "x").string() + " failed") ? "logged;" : "silent;";
        for (const auto& line : found ? describe(found, root) : std::vector<std::string>{}) {
            text += line + ";";
        }
        return text;
    });
    ASSERT_TRUE(result);
    // x fails to open and is logged, yet y and z still form a group, named after either of them.
    EXPECT_TRUE(*result == "logged;y: z y;" || *result == "logged;z: y z;") << *result;
}

// A stop before the search starts is what a screen closed right after starting one sends.
TEST(DuplicateSearch, StopBeforeOrDuringTheWalkAndSecondStart) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    tree.write("root/d/a", "same");
    tree.write("root/d/b", "same");
    for (const bool beforeStart : {true, false}) {
        DuplicateSearch opt;
        std::stop_source stop;
        if (beforeStart) {
            stop.request_stop();
        }
        // In the second round the sink stops the search at its first "file:" log line, that is,
        // during the walk.
        const Log::Sink previous = Log::setSink([&](const std::string& line) {
            if (!beforeStart && line.starts_with("file:")) {
                stop.request_stop();
            }
        });
        const TreeNode::Ptr result = search(root, opt, stop.get_token());
        // Restored so later logging no longer reaches this round's sink.
        Log::setSink(previous);
        // A stopped search gives no tree, whether the stop came before or during the walk.
        EXPECT_FALSE(result) << beforeStart;

        LogCapture log;
        opt.beginSearchAtPath(root.string(), 0);
        // The same object refuses a second start after a stop, logging "error need reinit".
        EXPECT_TRUE(log.contains("error need reinit")) << beforeStart;
    }
    DuplicateSearch fresh;
    // A fresh object finds the pair, so the stop alone made the earlier searches fail.
    EXPECT_TRUE(search(root, fresh));
    DuplicateSearch nothing;
    EXPECT_FALSE(search(tree.root() / "missing", nothing));
    // With a missing root the search fails, yet getCurrentSearchFile still names that root.
    EXPECT_EQ(nothing.getCurrentSearchFile(), (tree.root() / "missing").string());
}

TEST(DuplicateSearch, CategoriesByLastExtension) {
    // Case does not matter ("PDF", "JPG"), and "gz", "APP" and the empty extension all fall to
    // Others.
    const std::pair<const char*, DuplicateCategories::Category> cases[] = {
        {"PDF", DuplicateCategories::Documents}, {"mp3", DuplicateCategories::Music},
        {"mkv", DuplicateCategories::Videos},    {"zip", DuplicateCategories::Archives},
        {"JPG", DuplicateCategories::Pictures},  {"gz", DuplicateCategories::Others},
        {"APP", DuplicateCategories::Others},    {"", DuplicateCategories::Others},
    };
    for (const auto& [extension, category] : cases) {
        EXPECT_EQ(DuplicateCategories::categoryOf(extension), category) << extension;
    }
}

TEST(DuplicateSearch, SortsReorderEveryLevel) {
    // Builds a bare SimpleTreeNode with a group or leaf payload of the given name and size, and no
    // parent or children.
    auto node = [](const char* name, std::uint64_t size, bool leaf) {
        auto payload = leaf ? DuplicateNodeData::leafDataWithName(name)
                            : DuplicateNodeData::groupDataWithName(name);
        payload->fileSize = size;
        return std::make_shared<SimpleTreeNode>(std::move(payload), nullptr,
                                                std::vector<TreeNode::Ptr>{});
    };
    auto root = node("Root", 0, false);
    auto first = node("b", 30, false);
    auto second = node("a", 20, false);
    root->insertChild(first, 0);
    root->insertChild(second, 1);
    first->insertChild(node("/z", 15, true), 0);
    first->insertChild(node("/y", 15, true), 1);
    // Sorting reaches down a level: first's leaves go "/y" before "/z" too.
    root->acendingSortName();
    EXPECT_EQ(data(root->childAtIndex(0)).name, "a");
    EXPECT_EQ(data(first->childAtIndex(0)).name, "/y");
    // By size, b (30) now precedes a (20).
    root->decendingSortSize();
    EXPECT_EQ(data(root->childAtIndex(0)).name, "b");
    root->removeChild(first.get());
    EXPECT_EQ(root->numberOfChildren(), 1u);
    // Removing a child also clears its parent.
    EXPECT_EQ(first->nodeParent(), nullptr);
    root->removeChild(first.get()); // not a child any more: nothing happens
    EXPECT_EQ(root->indexOfChild(second.get()), 0);
}

// Three groups of three sizes and two of one size, spread over folders: groups come in the
// walk order of their first copies, each as r2..rn, r1 of its matches in walk order.
TEST(DuplicateSearch, GroupsComeInTheWalkOrderOfTheirFirstCopies) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    const std::pair<const char*, std::string> files[] = {
        {"p/alpha-1", "alpha"},      {"q/alpha-2", "alpha"},         {"r/alpha-3", "alpha"},
        {"q/bravo-1", "bravo"},      {"s/bravo-2", "bravo"},         {"r/charlie-1", "charlie!"},
        {"p/charlie-2", "charlie!"}, {"s/delta-1", "delta-content"}, {"t/delta-2", "delta-content"},
        {"t/echo-1", "echo"},        {"p/foxtrot-1", "foxtrot"},
    };
    std::map<std::string, std::string> contentOf;
    for (const auto& [path, content] : files) {
        tree.write("root/" + std::string(path), content);
        contentOf[path] = content;
    }
    // The expected groups from the walk order: members of one content, first met first.
    std::vector<std::vector<std::string>> groups;
    for (const std::string& path : walkOrder(root)) {
        // Each walked path joins the first group whose first member has the same content, or
        // starts a new group.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& members) {
            return contentOf[members.front()] == contentOf[path];
        });
        if (group == groups.end()) {
            groups.push_back({path});
        } else {
            group->push_back(path);
        }
    }
    std::vector<std::string> expected;
    for (const auto& members : groups) {
        // A content met once is no duplicate and yields no line.
        if (members.size() < 2) {
            continue;
        }
        // Stored as the matches, then the reference; shown from the second stored copy on.
        std::vector<std::string> stored(members.begin() + 1, members.end());
        stored.push_back(members.front());
        std::string line = fs::path(stored[0]).filename().string() + ":";
        // Indices run 1..size with wraparound, so stored[0] comes last. For example, walk order
        // p/alpha-1, q/alpha-2, r/alpha-3 gives "alpha-2: r/alpha-3 p/alpha-1 q/alpha-2".
        for (std::size_t i = 1; i <= stored.size(); ++i) {
            line += " " + stored[i % stored.size()];
        }
        expected.push_back(line);
    }
    // Alpha, bravo, charlie and delta have copies; echo and foxtrot stand alone.
    ASSERT_EQ(expected.size(), 4u);
    DuplicateSearch opt;
    const auto result = search(root, opt);
    ASSERT_TRUE(result);
    EXPECT_EQ(describe(result, root), expected);
}

// Names of one file are never copies of each other, and its size counts once.
TEST(DuplicateSearch, HardLinksAreOneFile) {
    TempTree tree;
    const fs::path root = tree.mkdir("root");
    // a/photo.jpg and b-photo.jpg are two names of one file; c/photo.jpg is a separate file with
    // the same 7 bytes.
    fs::create_hard_link(tree.write("root/a/photo.jpg", "picture"), root / "b-photo.jpg");
    tree.write("root/c/photo.jpg", "picture");
    // A file whose only duplicate is its own second name must form no group.
    fs::create_hard_link(tree.write("root/d/alone.txt", "only one"), root / "e-alone.txt");
    DuplicateSearch opt;
    const auto result = search(root, opt);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->numberOfChildren(), 1u);
    const auto group = result->childAtIndex(0);
    EXPECT_EQ(group->numberOfChildren(), 2u);
    // Two copies of 7 bytes: the linked names count once.
    EXPECT_EQ(data(group).fileSize, 2u * 7);
    std::set<std::string> copies;
    for (const auto& leaf : group->children()) {
        copies.insert(fs::path(data(leaf).name).lexically_relative(root).string());
    }
    // The separate file is always one of the two copies; which name of the linked pair is the
    // other is left to the search.
    EXPECT_TRUE(copies.count("c/photo.jpg") == 1) << *copies.begin();
}
