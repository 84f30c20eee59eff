#include "common/CommUti.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs fn in a child process as an unprivileged user, so that permission bits count even
// when the tests run as root. Answers what fn returned.
std::uint64_t sizeAsUnprivilegedUser(const fs::path& path) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return UINT64_MAX;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(1);
        }
        const std::uint64_t size = CommUti::sizeOfFileRef(path);
        const bool written = ::write(pipeFds[1], &size, sizeof size) == sizeof size;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::uint64_t size = UINT64_MAX;
    if (::read(pipeFds[0], &size, sizeof size) != sizeof size) {
        size = UINT64_MAX;
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return size;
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
    fs::permissions(tree.root(), fs::perms::all, fs::perm_options::add);
    tree.writeSized("item/readable/file", 40);
    tree.writeSized("item/closed/file", 1000);
    tree.writeSized("closed-top/file", 1000);
    fs::permissions(tree.root() / "item/closed", fs::perms::none);
    fs::permissions(tree.root() / "closed-top", fs::perms::none);

    EXPECT_EQ(sizeAsUnprivilegedUser(tree.root() / "item"), 40u);
    EXPECT_EQ(sizeAsUnprivilegedUser(tree.root() / "closed-top"), 0u);
}
