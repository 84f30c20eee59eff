/*
 * Checks which paths a RemovalPathPolicy built for one home folder refuses. Refused paths include
 * the root, top system folders, the home itself, empty or relative paths, and paths not in plain
 * form (with "..", "//", a trailing "/" or "."). Deeper folders and other users' homes pass. A
 * second test builds links in a temporary tree to show that links among the parent folders are
 * resolved before the check, while a link given as the item itself is judged as the link.
 */
#include "common/RemovalPathPolicy.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

TEST(RemovalPathPolicy, RefusesSystemTopFoldersTheHomeAndOddPaths) {
    const RemovalPathPolicy policy("/home/alice");
    const std::pair<const char*, bool> cases[] = {
        {"/", true},
        {"/usr", true},
        {"/etc", true},
        {"/lib64", true},
        {"/libx32", true},
        {"/home", true},
        {"/tmp", true},
        {"/var", true},
        {"/home/alice", true},
        {"", true},
        {"relative/path", true},
        {"/var/cache/../../usr", true},
        {"/var//cache", true},
        {"/var/cache/", true},
        {"/var/cache/.", true},
        {"/home/alice/.cache/thumbnails", false},
        {"/var/cache/apt/archives/a.deb", false},
        {"/home/bob", false},
        {"/usr/share", false},
        {"/library", false},
        {"/media/alice/USB/.Trash-1000/files/x", false},
    };
    // Each row streams its path into the failure message, so a failing case names itself.
    for (const auto& [path, refused] : cases) {
        EXPECT_EQ(policy.refusal(path).has_value(), refused) << path;
    }
    EXPECT_EQ(*policy.refusal("/usr"), "refused: a protected folder: /usr");
}

TEST(RemovalPathPolicy, LinkedParentFoldersAreResolvedFirst) {
    TempTree tree;
    tree.symlink("/", "to-root");
    tree.symlink(tree.home().string(), "to-home");
    tree.mkdir("real");
    tree.symlink((tree.root() / "real").string(), "to-real");
    const RemovalPathPolicy policy(tree.home());

    EXPECT_TRUE(policy.refusal((tree.root() / "to-root/usr").string()));
    EXPECT_TRUE(policy.refusal((tree.root() / "to-root/home").string()));
    // The item itself may be a link: removing it removes the link, so it is allowed.
    EXPECT_FALSE(policy.refusal((tree.root() / "to-home").string()));
    EXPECT_EQ(RemovalPathPolicy::resolved((tree.root() / "to-real/item").string()),
              (tree.root() / "real/item").string());
    // A parent that cannot be resolved leaves the path as given rather than failing.
    EXPECT_EQ(RemovalPathPolicy::resolved("/no/such/parent/item"), "/no/such/parent/item");
}
