/*
 * Tests CommUti::sizeOfFileRef, which sums the bytes under a path. Regular files count their size,
 * links count the length of their target string without being followed, and empty folders and
 * missing paths count zero. One test repeats the walk of a larger tree to check every file is
 * summed once. Another runs the walk as an unprivileged user, so folders it cannot open add
 * nothing.
 */
#include "common/CommUti.h"
#include "support/TempTree.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Runs the walk in an unprivileged process and sends the result back as text; UINT64_MAX marks a
// run that gave no answer, so it never matches an expected size.
std::uint64_t sizeAsUnprivilegedUser(const fs::path& path) {
    const auto size = runUnprivileged([&] { return std::to_string(CommUti::sizeOfFileRef(path)); });
    return size ? std::stoull(*size) : UINT64_MAX;
}

} // namespace

TEST(TreeSize, SumsFilesAndCountsLinksByTheirOwnLength) {
    TempTree tree;
    tree.writeSized("outside/big", 1000000000);
    tree.writeSized("item/file", 100);
    tree.writeSized("item/sub/deeper/file", 23);
    tree.mkdir("item/empty");
    const std::string target = (tree.root() / "outside/big").string();
    tree.symlink(target, "item/link-to-big");
    tree.symlink((tree.root() / "outside").string(), "item/sub/link-to-folder");
    tree.symlink(target, "top-link");

    // Each link adds only its target string's length, so the one-billion-byte file behind
    // item/link-to-big never enters the sum.
    const std::uint64_t linkLengths = target.size() + (tree.root() / "outside").string().size();
    EXPECT_EQ(CommUti::sizeOfFileRef(tree.root() / "item"), 100 + 23 + linkLengths);
    EXPECT_EQ(CommUti::sizeOfFileRef(tree.root() / "item/file"), 100u);
    EXPECT_EQ(CommUti::sizeOfFileRef(tree.root() / "item/empty"), 0u);
    // A link given as the item itself is not followed either.
    EXPECT_EQ(CommUti::sizeOfFileRef(tree.root() / "top-link"), target.size());
    EXPECT_EQ(CommUti::sizeOfFileRef(tree.root() / "missing"), 0u);
}

TEST(TreeSize, LargeTreeSharedBetweenThreadsSumsEveryFileOnce) {
    TempTree tree;
    std::uint64_t expected = 0;
    for (int top = 0; top < 12; ++top) {
        for (int sub = 0; sub < 30; ++sub) {
            for (int file = 0; file < 3; ++file) {
                // Every file has its own size, e.g. top 2, sub 5, file 1 gives 1 + 2000 + 50 + 1 =
                // 2052 bytes, so a file missed or counted twice changes the total.
                const std::uint64_t size = 1 + top * 1000 + sub * 10 + file;
                tree.writeSized("tree/" + std::to_string(top) + "/" + std::to_string(sub) + "/d/" +
                                    std::to_string(file),
                                size);
                expected += size;
            }
        }
    }
    for (int run = 0; run < 5; ++run) {
        EXPECT_EQ(CommUti::sizeOfFileRef(tree.root() / "tree"), expected);
    }
}

TEST(TreeSize, UnreadableFoldersCountNothing) {
    TempTree tree;
    // Opens the temporary root to everyone so the unprivileged process can reach the items inside
    // it.
    fs::permissions(tree.root(), fs::perms::all, fs::perm_options::add);
    tree.writeSized("item/readable/file", 40);
    tree.writeSized("item/closed/file", 1000);
    tree.writeSized("closed-top/file", 1000);
    fs::permissions(tree.root() / "item/closed", fs::perms::none);
    fs::permissions(tree.root() / "closed-top", fs::perms::none);

    EXPECT_EQ(sizeAsUnprivilegedUser(tree.root() / "item"), 40u);
    EXPECT_EQ(sizeAsUnprivilegedUser(tree.root() / "closed-top"), 0u);
}
