/*
 * Tests the index of which user process holds a file open, looked up by device and inode number.
 * read() builds it from process folders under the fixture's /proc, through fd links and
 * file-backed lines of maps. holderOf and running query it. One test links a real child's /proc
 * folder into the fixture, and the other builds fake process folders, one of them owned by another
 * user when run as root.
 */
#include "platform/apps/UserOpenFiles.h"

#include "support/OpenFileHolder.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Returns a zeroed stat if the path cannot be stat'ed.
struct stat statOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info;
}

// Queries by the (st_dev, st_ino) pair the index is keyed on, not by path.
const UserOpenFiles::Process* holderOf(const UserOpenFiles& files, const fs::path& path) {
    const struct stat info = statOf(path);
    return files.holderOf(info.st_dev, info.st_ino);
}

} // namespace

TEST(UserOpenFiles, RealProcessHoldsItsOpenFileUntilItEnds) {
    TempTree tree;
    const fs::path held = tree.write("home/.cache/foo/bar", "data");
    const fs::path free = tree.write("home/.cache/foo/other", "data");
    OpenFileHolder child(held);
    ASSERT_GT(child.pid(), 0);
    // The fixture's /proc shows the child's real process folder.
    tree.symlink("/proc/" + std::to_string(child.pid()),
                 "sysroot/proc/" + std::to_string(child.pid()));

    const UserOpenFiles files = UserOpenFiles::read();
    const auto* holder = holderOf(files, held);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->pid, child.pid());
    EXPECT_EQ(holderOf(files, free), nullptr);

    child.end();
    // Once the child has ended, a fresh read no longer finds a holder.
    EXPECT_EQ(holderOf(UserOpenFiles::read(), held), nullptr);
}

TEST(UserOpenFiles, FixtureProcessesByDescriptorMappingAndName) {
    TempTree tree;
    const fs::path open = tree.write("home/.cache/app/open.db", "x");
    const fs::path mapped = tree.write("home/.cache/fontconfig/a.cache-8", "x");
    const fs::path others = tree.write("home/.cache/other/theirs", "x");
    tree.write("sysroot/proc/123/comm", "thunderbird\n");
    tree.mkdir("sysroot/proc/123/fd");
    tree.symlink(open.string(), "sysroot/proc/123/fd/3");
    // One file-backed mapping, then an anonymous one with inode 0 and a deleted file. The extra
    // lines must not keep the file-backed one from being found.
    tree.write(
        "sysroot/proc/123/maps",
        "7f00-7f10 r--p 00000000 08:01 42 " + mapped.string() +
            "\n7f10-7f20 rw-p 00000000 00:00 0 \n7f20-7f30 r--p 0 08:01 43 /gone (deleted)\n");
    tree.write("sysroot/proc/124/comm", "stranger\n");
    tree.mkdir("sysroot/proc/124/fd");
    tree.symlink(others.string(), "sysroot/proc/124/fd/3");
    // chown to another uid succeeds only as root. Process 124 then belongs to someone else, and
    // both its file and its name must be left out. Otherwise those checks are skipped.
    const bool stranger =
        ::geteuid() == 0 && ::chown((tree.sysroot() / "proc/124").c_str(), 65534, 65534) == 0;

    const UserOpenFiles files = UserOpenFiles::read();
    for (const auto& path : {open, mapped}) {
        const auto* holder = holderOf(files, path);
        ASSERT_NE(holder, nullptr) << path;
        EXPECT_EQ(holder->pid, 123) << path;
        EXPECT_EQ(holder->name, "thunderbird") << path;
    }
    if (stranger) {
        EXPECT_EQ(holderOf(files, others), nullptr);
        EXPECT_EQ(files.running({"stranger"}), nullptr);
    }
    // running takes a list of names and answers a process whose comm matches any of them.
    ASSERT_NE(files.running({"evolution", "thunderbird"}), nullptr);
    EXPECT_EQ(files.running({"evolution", "thunderbird"})->pid, 123);
    EXPECT_EQ(files.running({"evolution"}), nullptr);
}
