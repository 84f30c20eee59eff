/*
 * Exercises the shared LinuxFileRemover on a temporary tree. remove deletes a file, link or folder
 * tree, returning success and leaving a message in the error string. isDeletable reports whether
 * an item can go as it stands, and makeDeletable opens a folder's owner permissions. One test runs
 * as an unprivileged user, so the remover's handling of the caller's own locked folders can be
 * told apart from folders owned by someone else.
 */
#include "platform/LinuxFileRemover.h"

#include "support/TempTree.h"
#include "support/UnprivilegedRun.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Drops the error text, since these tests only check the boolean result.
bool removeItem(const fs::path& path) {
    std::string error;
    return LinuxFileRemover::shared().remove(path, error);
}

// symlink_status looks at a link itself, so a link counts as present even when its target is gone,
// and a link is never judged by its target.
bool present(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

} // namespace

TEST(LinuxFileRemover, RemovesItemsWithoutFollowingLinks) {
    TempTree tree;
    tree.write("keep/target.txt", "precious");
    tree.write("item/a/b/c.txt", "junk");
    tree.symlink((tree.root() / "keep").string(), "item/a/link-to-keep");
    tree.symlink((tree.root() / "keep/target.txt").string(), "file-link");
    tree.write("single.txt", "junk");

    // item holds a link to keep; removing item must delete the link, not walk into keep.
    EXPECT_TRUE(removeItem(tree.root() / "item"));
    EXPECT_TRUE(removeItem(tree.root() / "file-link"));
    // A trailing slash after a plain file's name still removes that file.
    EXPECT_TRUE(removeItem(tree.root() / "single.txt/"));
    EXPECT_FALSE(present(tree.root() / "item"));
    EXPECT_FALSE(present(tree.root() / "file-link"));
    EXPECT_FALSE(present(tree.root() / "single.txt"));
    // The target of both links survives their removal.
    EXPECT_TRUE(present(tree.root() / "keep/target.txt"));
    // Already gone counts as removed.
    EXPECT_TRUE(removeItem(tree.root() / "item"));
    // A missing parent folder also counts as already gone.
    EXPECT_TRUE(removeItem(tree.root() / "missing-parent/item"));
    // The filesystem root is refused.
    EXPECT_FALSE(removeItem("/"));

    // A folder above the item may be a link, as a cache folder moved to another disk is.
    tree.write("moved-cache/junk.bin", "x");
    tree.symlink((tree.root() / "moved-cache").string(), "cache-link");
    // The link sits above the item, so the file inside the real folder is the one that goes.
    EXPECT_TRUE(removeItem(tree.root() / "cache-link/junk.bin"));
    EXPECT_FALSE(present(tree.root() / "moved-cache/junk.bin"));
}

TEST(LinuxFileRemover, OpensUpOwnReadOnlyFoldersButNotOthers) {
    TempTree tree;
    // The tree's root and mine get every right for everyone, so the unprivileged user can create
    // and delete inside mine.
    fs::permissions(tree.root(), fs::perms::all);
    const fs::path mine = tree.mkdir("mine");
    fs::permissions(mine, fs::perms::all);
    // Written by the test's own user, so the unprivileged run does not own it.
    tree.write("foreign/file", "root's");
    const auto result = runUnprivileged([&] {
        // A cache that locks its own folders, like module caches do.
        fs::create_directories(mine / "cache/locked/deep");
        std::ofstream(mine / "cache/locked/deep/file") << "x";
        // deep keeps read and search but loses write, and locked below loses every right, as a
        // self-locking cache would.
        fs::permissions(mine / "cache/locked/deep", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(mine / "cache/locked", fs::perms::none);
        LinuxFileRemover& remover = LinuxFileRemover::shared();
        // A folder with no rights is not deletable as it stands, which gives the first digit 0.
        const bool deletableBefore = remover.isDeletable(mine / "cache/locked");
        std::string error;
        const bool removed = remover.remove(mine / "cache", error);
        const bool othersKept = !remover.remove(tree.root() / "foreign/file", error);
        // std::to_string on a bool gives 0 or 1, so the result spells the four checks in order.
        return std::to_string(deletableBefore) + std::to_string(removed) +
               std::to_string(othersKept) + std::to_string(fs::exists(mine / "cache"));
    });
    ASSERT_TRUE(result);
    // Not deletable before, removed anyway by opening up the caller's own folders, the foreign
    // file kept, and cache gone.
    EXPECT_EQ(*result, "0110");
}

TEST(LinuxFileRemover, MakeDeletableGivesTheOwnerFullRights) {
    TempTree tree;
    const fs::path folder = tree.mkdir("folder");
    // Owner read only, with no write or search right.
    fs::permissions(folder, fs::perms::owner_read);
    std::string error;
    EXPECT_TRUE(LinuxFileRemover::shared().makeDeletable(folder, error));
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::owner_all, fs::perms::owner_all);
    // A path that does not exist fails and fills in the error text.
    EXPECT_FALSE(LinuxFileRemover::shared().makeDeletable(tree.root() / "missing", error));
    EXPECT_FALSE(error.empty());
}
