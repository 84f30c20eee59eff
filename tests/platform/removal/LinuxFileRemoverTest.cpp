/*
 * Tests LinuxFileRemover::shared(), the remover used across the process. It checks removal without
 * following links, freed bytes counted only for last hard links, refusal when an item or its
 * folder changed since it was found, reopening of the user's own locked folders, and refusal to
 * cross mount points or remove "/". A RemovalResult carries removed, an errno-style error, a
 * reason, and needsRights() saying whether more rights would help. The mount and root tests run
 * inside Jail's private mounts or root and skip when Jail is unavailable.
 */
#include "platform/removal/LinuxFileRemover.h"

#include "support/Jail.h"
#include "support/TempTree.h"
#include "support/UnprivilegedRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

// A default RemovalExpectation gives no identity or size to compare.
RemovalResult removeItem(const fs::path& path, const RemovalExpectation& expect = {}) {
    return LinuxFileRemover::shared().remove(path, expect);
}

// symlink_status, so a surviving link counts as present even when its target is gone.
bool present(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    // Gives an empty string when the file cannot be opened.
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(LinuxFileRemover, RemovesItemsWithoutFollowingLinks) {
    TempTree tree;
    tree.write("keep/target.txt", "precious");
    tree.write("item/a/b/c.txt", "junk");
    tree.symlink((tree.root() / "keep").string(), "item/a/link-to-keep");
    tree.symlink((tree.root() / "keep/target.txt").string(), "file-link");
    tree.write("single.txt", "junk");

    // Only c.txt's four bytes count. The link inside is removed as a link, and keep/target.txt is
    // untouched.
    const RemovalResult folder = removeItem(tree.root() / "item");
    EXPECT_TRUE(folder.removed);
    EXPECT_EQ(folder.freedBytes, 4u);
    EXPECT_TRUE(removeItem(tree.root() / "file-link").removed);
    // A trailing slash on a file's path still removes the file.
    EXPECT_TRUE(removeItem(tree.root() / "single.txt/").removed);
    EXPECT_FALSE(present(tree.root() / "item"));
    EXPECT_FALSE(present(tree.root() / "file-link"));
    EXPECT_FALSE(present(tree.root() / "single.txt"));
    EXPECT_EQ(contentOf(tree.root() / "keep/target.txt"), "precious");
    // Already gone counts as removed.
    EXPECT_TRUE(removeItem(tree.root() / "item").removed);
    // A path whose parent folder does not exist also counts as removed.
    EXPECT_TRUE(removeItem(tree.root() / "missing-parent/item").removed);

    // A folder above the item may be a link, as a cache folder moved to another disk is.
    tree.write("moved-cache/junk.bin", "x");
    tree.symlink((tree.root() / "moved-cache").string(), "cache-link");
    // Links in folders above the item are followed; only the item itself is not.
    EXPECT_TRUE(removeItem(tree.root() / "cache-link/junk.bin").removed);
    EXPECT_FALSE(present(tree.root() / "moved-cache/junk.bin"));
}

TEST(LinuxFileRemover, FreesOnlyTheBytesOfLastLinks) {
    TempTree tree;
    const fs::path kept = tree.write("Documents/report.pdf", "0123456789");
    tree.write("cache/item/own.bin", "abc");
    // report.pdf keeps a name outside the item, so removing this link frees nothing. twice-a and
    // twice-b are both inside, so their 5 bytes are freed once.
    fs::create_hard_link(kept, tree.root() / "cache/item/linked-from-documents");
    const fs::path twice = tree.write("cache/item/twice-a", "12345");
    fs::create_hard_link(twice, tree.root() / "cache/item/twice-b");

    const RemovalResult result = removeItem(tree.root() / "cache/item");
    EXPECT_TRUE(result.removed);
    // 3 from own.bin plus 5 for the twice pair; the report's 10 bytes are not counted.
    EXPECT_EQ(result.freedBytes, 3u + 5u);
    EXPECT_EQ(contentOf(kept), "0123456789");
}

TEST(LinuxFileRemover, AnItemThatChangedSinceItWasFoundStays) {
    TempTree tree;
    const fs::path item = tree.write("cache/item", "junk");
    const fs::path parent = item.parent_path();
    // Fields as used here: identity of the parent folder, identity of the item, its size in bytes,
    // and a fourth left empty.
    const RemovalExpectation asFound{FileIdentity::ofPath(parent), FileIdentity::ofPath(item), 4,
                                     std::nullopt};

    // Replaced by another file under the same name (the old one kept, so its inode is not
    // reused).
    fs::rename(item, tree.root() / "old-item");
    tree.write("cache/item", "new!");
    RemovalResult result = removeItem(item, asFound);
    EXPECT_FALSE(result.removed);
    // ESTALE marks an item that changed, and it is not a rights problem.
    EXPECT_EQ(result.error, ESTALE);
    EXPECT_FALSE(result.needsRights());

    // Grown since.
    RemovalExpectation grown{std::nullopt, FileIdentity::ofPath(item), 4, std::nullopt};
    tree.write("cache/item", "grown since the scan");
    EXPECT_EQ(removeItem(item, grown).error, ESTALE);

    // The folder it was found in swapped for a link to the user's documents.
    tree.write("Documents/item", "precious");
    fs::rename(parent, tree.root() / "old-cache");
    tree.symlink((tree.root() / "Documents").string(), "cache");
    // Only the parent's identity is given. The path now resolves through a link into Documents, a
    // different folder, so the remover refuses and Documents/item keeps its content.
    result = removeItem(item, {asFound.parent, std::nullopt, std::nullopt, std::nullopt});
    EXPECT_EQ(result.error, ESTALE);
    EXPECT_EQ(contentOf(tree.root() / "Documents/item"), "precious");
}

TEST(LinuxFileRemover, OpensUpOwnReadOnlyFoldersButNotOthers) {
    TempTree tree;
    // Full permissions on the tree root and on mine let the unprivileged child work there.
    // foreign/file is written by the test process, outside the child.
    fs::permissions(tree.root(), fs::perms::all);
    const fs::path mine = tree.mkdir("mine");
    fs::permissions(mine, fs::perms::all);
    tree.write("foreign/file", "root's");
    const auto result = runUnprivileged([&] {
        // A cache that locks its own folders, like module caches do.
        fs::create_directories(mine / "cache/locked/deep");
        std::ofstream(mine / "cache/locked/deep/file") << "x";
        fs::permissions(mine / "cache/locked/deep", fs::perms::owner_read | fs::perms::owner_exec);
        // locked ends with no permissions and deep is read-only, so as they stand neither can be
        // listed or emptied.
        fs::permissions(mine / "cache/locked", fs::perms::none);
        LinuxFileRemover& remover = LinuxFileRemover::shared();
        const bool deletableBefore = remover.isDeletable(mine / "cache/locked");
        const bool removed = remover.remove(mine / "cache", {}).removed;
        const RemovalResult foreign = remover.remove(tree.root() / "foreign/file", {});
        return std::to_string(deletableBefore) + std::to_string(removed) +
               std::to_string(foreign.removed) + std::to_string(foreign.needsRights()) +
               std::to_string(fs::exists(mine / "cache"));
    });
    ASSERT_TRUE(result);
    // Digits in order: locked not deletable before, cache removed anyway, foreign file not
    // removed, that failure needing rights, and cache no longer existing.
    EXPECT_EQ(*result, "01010");
}

TEST(LinuxFileRemover, MakeDeletableGivesTheOwnerFullRights) {
    TempTree tree;
    const fs::path folder = tree.mkdir("folder");
    fs::permissions(folder, fs::perms::owner_read);
    std::string error;
    EXPECT_TRUE(LinuxFileRemover::shared().makeDeletable(folder, error));
    // Only the owner bits are compared.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::owner_all, fs::perms::owner_all);
    // A missing path fails and fills the error text.
    EXPECT_FALSE(LinuxFileRemover::shared().makeDeletable(tree.root() / "missing", error));
    EXPECT_FALSE(error.empty());
}

// Same-device bind mounts, below an item, as the item, or made after the item was found: the
// mounted folder's content survives and no permission failure is claimed.
TEST(LinuxFileRemover, NeverEntersOrRemovesAMountPoint) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const fs::path documents = tree.mkdir("home/Documents");
    tree.write("home/Documents/thesis.odt", "precious");
    tree.write("home/.cache/thumbnails/normal/a.png", "junk");
    tree.mkdir("home/.cache/thumbnails/large");
    tree.write("home/.cache/bound-item/x", "junk");
    tree.write("home/.cache/later/x", "junk");
    const fs::path cache = tree.home() / ".cache";
    // Identities are taken before the bind mounts, so once Documents is mounted over later, the
    // same path names a different folder.
    const RemovalExpectation laterAsFound{FileIdentity::ofPath(cache),
                                          FileIdentity::ofPath(cache / "later"), std::nullopt,
                                          std::nullopt};
    const auto outcome = Jail::runWithPrivateMounts([&] {
        auto bind = [&](const fs::path& target) {
            // Binds Documents over the target inside the child's private mounts; the test's own
            // view keeps the plain folders.
            return ::mount(documents.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0;
        };
        if (!bind(cache / "thumbnails/large") || !bind(cache / "bound-item") ||
            !bind(cache / "later")) {
            return std::string("no bind mount");
        }
        std::string answer;
        // Three items: one with a mount point below it, one that is itself a mount point, and one
        // mounted over after it was found.
        for (const auto& [item, expect] : {std::pair{cache / "thumbnails", RemovalExpectation{}},
                                           std::pair{cache / "bound-item", RemovalExpectation{}},
                                           std::pair{cache / "later", laterAsFound}}) {
            const RemovalResult result = removeItem(item, expect);
            answer += std::to_string(result.removed) + " " + std::to_string(result.error) + " " +
                      std::to_string(result.needsRights()) + "\n";
        }
        return answer + contentOf(documents / "thesis.odt") +
               std::to_string(present(cache / "thumbnails/normal"));
    });
    ASSERT_TRUE(outcome);
    // EXDEV marks an item that would cross onto a mount, and ESTALE the one mounted over after it
    // was found. In every case needsRights() is false.
    const std::string exdev = "0 " + std::to_string(EXDEV) + " 0\n";
    const std::string changed = "0 " + std::to_string(ESTALE) + " 0\n";
    // The closing 0 shows thumbnails/normal, the part of the first item with no mount, was still
    // removed.
    EXPECT_EQ(*outcome, exdev + exdev + changed + "precious0");
    EXPECT_EQ(contentOf(documents / "thesis.odt"), "precious");
}

// "/" is handed to the remover only inside a throwaway root.
TEST(LinuxFileRemover, RefusesTheRootFolder) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    tree.write("jail/sentinel", "still here");
    const auto outcome = Jail::run(tree.root() / "jail", {}, [] {
        // Inside the jail "/" is the jail folder, so a removal could take only the sentinel, which
        // is checked afterwards.
        const RemovalResult result = removeItem("/");
        return std::to_string(result.removed) + " " + result.reason;
    });
    ASSERT_TRUE(outcome);
    // removed is 0, and the reason names the path.
    EXPECT_EQ(*outcome, "0 /: no item to remove");
    EXPECT_EQ(contentOf(tree.root() / "jail/sentinel"), "still here");
}
