/*
 * Runs the built srm binary through a shell against real temporary trees and checks what is left
 * on disk and what the run printed. Each test lays out files with TempTree, calls srm with an
 * option string and paths, and inspects the exit status and merged output held in SrmRun. Tests
 * that need mounts (a bind mount, tmpfs, loop-mounted ext4 or btrfs images) run their steps inside
 * Jail::runWithPrivateMounts. They are skipped when Jail reports that unavailable or when the
 * tools or loop devices are missing. The jailed lambda returns a string that the outer test then
 * checks.
 */
#include "platform/base/FileIdentity.h"
#include "support/Jail.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Holds the exit status and the text printed; because srm() appends 2>&1, messages from both
// streams can be searched in one string.
struct SrmRun {
    int status;
    std::string out; // standard output, then standard error
};

// Builds one shell line from the binary, the option string and each path quoted separately, so a
// path with spaces or a leading dash reaches srm as a single argument.
SrmRun srm(const std::string& option, const std::vector<fs::path>& paths) {
    std::string line = ShellCommand::quoted(TIDEWELL_SRM) + " " + option;
    for (const fs::path& path : paths) {
        line += " " + ShellCommand::quoted(path);
    }
    const ShellCommand run = ShellCommand::run(line + " 2>&1");
    return {run.status, run.out};
}

bool present(const fs::path& path) {
    // symlink_status does not follow links, so a dangling link still counts as present.
    return fs::exists(fs::symlink_status(path));
}

std::string contentOf(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(SrmTool, ErasesFilesAndFoldersDepthFirstWithOneLineEach) {
    TempTree tree;
    const fs::path file = tree.write("work/a.txt", "secret");
    const fs::path folder = tree.mkdir("work/folder");
    tree.write("work/folder/b.txt", "secret");
    tree.write("work/folder/inner/c.txt", "secret");
    tree.write("work/folder/empty.txt");
    // The folder is passed with a trailing slash, yet the lines checked below use the plain folder
    // path.
    const SrmRun run = srm("-fsvrz", {file, folder.string() + "/"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(present(file));
    EXPECT_FALSE(present(folder));
    EXPECT_TRUE(fs::is_empty(tree.root() / "work")) << "no renamed leftovers";
    const std::string f = folder.string();
    // Returns where the exact "removed '<path>'" line starts in the output, or npos if it is
    // absent.
    const auto at = [&](const std::string& shown) {
        return run.out.find("removed '" + shown + "'\n");
    };
    for (const std::string& shown :
         {file.string(), f + "/b.txt", f + "/inner/c.txt", f + "/inner", f + "/empty.txt", f}) {
        EXPECT_NE(at(shown), std::string::npos) << shown << " in " << run.out;
    }
    // The file inside inner must be reported before inner itself.
    EXPECT_LT(at(f + "/inner/c.txt"), at(f + "/inner"));
    // The prefix "removed '" is 9 characters and the closing quote plus newline is 2. A line for f
    // starting at the output size minus f.size() minus 11 is therefore the output's last line.
    EXPECT_EQ(at(f), run.out.size() - f.size() - 11) << "the folder after everything in it";
}

// Links are removed as links: their targets keep their content and their names.
TEST(SrmTool, RemovesLinksWithoutFollowingThem) {
    TempTree tree;
    const fs::path sentinel = tree.write("home/Documents/sentinel.txt", "precious");
    // The file link points at a file outside work, and the folder holds a link to a whole folder
    // of the home.
    const fs::path fileLink = tree.symlink(sentinel.string(), "work/link.txt");
    tree.symlink((tree.home() / "Documents").string(), "work/folder/docs");
    const SrmRun run = srm("-fsvrz", {fileLink, tree.root() / "work/folder"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(present(fileLink));
    EXPECT_FALSE(present(tree.root() / "work/folder"));
    // The erase could reach the sentinel only by following link.txt or docs, so its content must
    // be unchanged.
    EXPECT_EQ(contentOf(sentinel), "precious");
}

TEST(SrmTool, BadItemsFailAloneWithAMessage) {
    struct Case {
        std::string name;
        std::string option;
        std::string expected; // part of the message
    };
    // Each row puts one bad item beside a good one: a missing path without f, a folder without r,
    // and a file that has a second hard link.
    for (const Case& c : {Case{"missing", "-svrz", "No such file"},
                          Case{"folder", "-fsvz", "a folder (r erases folders)"},
                          Case{"hardlinked", "-fsvrz", "other hard links"}}) {
        TempTree tree;
        const fs::path other = tree.write("work/other.txt", "goes");
        tree.write("work/folder/kept.txt", "kept");
        const fs::path linked = tree.write("work/hardlinked", "shared");
        fs::create_hard_link(linked, tree.root() / "work/second-name");
        // The bad item comes first, so erasing the good one after it shows that the run goes on
        // past a failure.
        const SrmRun run = srm(c.option, {tree.root() / "work" / c.name, other});
        // A run in which one item failed exits with 1.
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.name << ": " << run.out;
        EXPECT_FALSE(present(other)) << c.name << ": the other item is still erased";
        EXPECT_EQ(contentOf(tree.root() / "work/folder/kept.txt"), "kept");
        // The second name must still read the shared content, so the hard-linked file was not
        // overwritten through either name.
        EXPECT_EQ(contentOf(tree.root() / "work/second-name"), "shared");
    }
    TempTree tree;
    // With f, a path that does not exist is not an error.
    EXPECT_EQ(srm("-fsvrz", {tree.root() / "missing"}).status, 0) << "f: a missing file is fine";
    // An unknown option letter exits with 2 and the root is left in place.
    EXPECT_EQ(srm("-fsx", {tree.root()}).status, 2);
    EXPECT_TRUE(present(tree.root()));
}

// A folder holding a mount point: everything else in it goes, the mounted content and the
// folder stay, and the run fails.
TEST(SrmTool, NeverCrossesIntoAMount) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const fs::path documents = tree.mkdir("home/Documents");
    tree.write("home/Documents/thesis.odt", "precious");
    const fs::path folder = tree.mkdir("work/folder");
    tree.write("work/folder/a.txt", "secret");
    const fs::path mountPoint = tree.mkdir("work/folder/docs");
    const auto outcome = Jail::runWithPrivateMounts([&] {
        // The documents folder is bound over an empty folder that lies inside the folder to be
        // erased.
        if (::mount(documents.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string("no bind mount");
        }
        const SrmRun run = srm("-fsvrz", {folder});
        // The status, whether a.txt is present (0 or 1) and the thesis content are packed into one
        // string so that they can leave the jail.
        return std::to_string(run.status) + " " + std::to_string(present(folder / "a.txt")) + " " +
               contentOf(documents / "thesis.odt");
    });
    ASSERT_TRUE(outcome);
    // The run fails with 1, a.txt is gone, and the thesis is untouched inside the jail as well as
    // outside it.
    EXPECT_EQ(*outcome, "1 0 precious");
    EXPECT_EQ(contentOf(documents / "thesis.odt"), "precious");
    // The folder stays because the mount point inside it was not removed.
    EXPECT_TRUE(present(folder));
}

// On a real ext4 file system, no block of the image holds the erased file's content
// afterwards; a file deleted the ordinary way shows the check can see leftovers.
TEST(SrmTool, LeavesNoOldBlockOnALoopMountedExt4) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const fs::path image = tree.root() / "disk.img";
    const fs::path mountPoint = tree.mkdir("mnt");
    // A 32 MiB image file gets an ext4 file system; without mkfs.ext4 the test is skipped.
    const auto made =
        ShellCommand::run("truncate -s 32M " + ShellCommand::quoted(image) +
                          " && mkfs.ext4 -q -F " + ShellCommand::quoted(image) + " 2>&1");
    if (made.status != 0) {
        GTEST_SKIP() << "no mkfs.ext4: " << made.out;
    }
    const auto marked = [](const std::string& marker) {
        std::string content;
        // Each marker file grows to about 3 MiB, with its running offset after every marker.
        while (content.size() < std::size_t{3} * 1024 * 1024) {
            content += marker + std::to_string(content.size()) + "\n";
        }
        return content;
    };
    const auto outcome = Jail::runWithPrivateMounts([&] {
        if (ShellCommand::run("mount -o loop " + ShellCommand::quoted(image) + " " +
                              ShellCommand::quoted(mountPoint) + " 2>/dev/null")
                .status != 0) {
            return std::string("skip");
        }
        // Both files are written and synced before either is removed, so their blocks reach the
        // image.
        std::ofstream(mountPoint / "erased.txt") << marked("SHRED-ME-");
        std::ofstream(mountPoint / "deleted.txt") << marked("PLAIN-RM-");
        ::sync();
        // deleted.txt is removed by an ordinary unlink, which leaves its old blocks in the image.
        fs::remove(mountPoint / "deleted.txt");
        const SrmRun run = srm("-fsvrz", {mountPoint / "erased.txt"});
        ::umount(mountPoint.c_str());
        return std::to_string(run.status);
    });
    ASSERT_TRUE(outcome);
    if (*outcome == "skip") {
        GTEST_SKIP() << "loop devices cannot be mounted here";
    }
    EXPECT_EQ(*outcome, "0");
    // The image is read as raw bytes after the unmount inside the jail.
    const std::string disk = contentOf(image);
    // Finding the plain-delete marker shows that the search can see freed blocks, which gives the
    // absence of the other marker its meaning.
    EXPECT_NE(disk.find("PLAIN-RM-"), std::string::npos) << "the check sees deleted content";
    EXPECT_EQ(disk.find("SHRED-ME-"), std::string::npos);
}

// srm given the identities the listing recorded: it erases the item only while its folder
// and the item are still those, whatever the path now leads to.
TEST(SrmTool, ErasesOnlyWhatWasListed) {
    struct Case {
        const char* name;
        // Changes the tree between taking the identities and running srm; work holds sub, and
        // elsewhere holds its own victim.txt.
        std::function<void(const fs::path& work, const fs::path& elsewhere)> change;
        int status;
        const char* message; // part of the error output
    };
    // Only the unchanged row succeeds; every change to the folder or the file must be refused with
    // the same message.
    const std::vector<Case> cases = {
        {"unchanged", [](const fs::path&, const fs::path&) {}, 0, ""},
        {"folder swapped for a link",
         [](const fs::path& work, const fs::path& elsewhere) {
             fs::rename(work / "sub", work / "sub.moved");
             // sub now leads to elsewhere, which holds a victim.txt of the same name.
             fs::create_directory_symlink(elsewhere, work / "sub");
         },
         1, "changed since it was listed"},
        {"folder moved away",
         [](const fs::path& work, const fs::path&) {
             fs::rename(work / "sub", work / "sub.moved");
         },
         1, "changed since it was listed"},
        {"file swapped for a pipe",
         [](const fs::path& work, const fs::path&) {
             fs::rename(work / "sub/victim.txt", work / "victim.moved");
             ::mkfifo((work / "sub/victim.txt").c_str(), 0600);
         },
         1, "changed since it was listed"},
    };
    for (const Case& c : cases) {
        TempTree tree;
        const fs::path victim = tree.write("work/sub/victim.txt", "listed");
        const fs::path elsewhere = tree.mkdir("elsewhere");
        tree.write("elsewhere/victim.txt", "precious");
        // The identities are taken before the change: the parent folder first, then the file,
        // joined by a comma as --expect reads them.
        const std::string expected = FileIdentity::ofPath(victim.parent_path())->text() + "," +
                                     FileIdentity::ofPath(victim)->text();
        c.change(tree.root() / "work", elsewhere);
        const ShellCommand run =
            ShellCommand::run(ShellCommand::quoted(TIDEWELL_SRM) + " -fsvrz --expect " + expected +
                              " -- " + ShellCommand::quoted(victim) + " 2>&1");
        EXPECT_EQ(run.status, c.status) << c.name << ": " << run.out;
        // The unchanged row has an empty message, which find matches at position 0.
        EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << ": " << run.out;
        EXPECT_EQ(contentOf(elsewhere / "victim.txt"), "precious") << c.name;
        if (c.status != 0) {
            // The listed file now sits in one of two places depending on the row. The other path
            // reads as empty, so the joined text must equal the original content.
            EXPECT_EQ(contentOf(tree.root() / "work/sub.moved/victim.txt") +
                          contentOf(tree.root() / "work/victim.moved"),
                      "listed")
                << c.name << ": the listed file was not touched";
        }
    }
}

// A file with a second name is left as it is: its content, its mode and (as root) its
// immutable flag, which belong to the other name as well.
TEST(SrmTool, AHardLinkedFileIsLeftUntouched) {
    TempTree tree;
    const fs::path original = tree.write("home/Documents/original.txt", "shared");
    ::chmod(original.c_str(), 0444);
    const fs::path second = tree.root() / "work/second";
    fs::create_directories(second.parent_path());
    fs::create_hard_link(original, second);
    const int fd = ::open(original.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    // The comma expression sets the immutable bit in flags and then writes it back. immutable is
    // true only if the open and both ioctls succeed, and setting the bit needs privilege.
    const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           ((flags |= FS_IMMUTABLE_FL), ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    const SrmRun run = srm("-fsvrz", {second});
    // The flags are read back after the run, through the descriptor opened before it.
    int after = 0;
    ::ioctl(fd, FS_IOC_GETFLAGS, &after);
    // The immutable bit is cleared again so that the temporary tree can be removed.
    if (immutable) {
        flags &= ~FS_IMMUTABLE_FL;
        ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    ::close(fd);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("other hard links"), std::string::npos) << run.out;
    EXPECT_EQ(contentOf(original), "shared");
    EXPECT_EQ(fs::status(original).permissions() & fs::perms::all, fs::perms(0444));
    // The bit must be set after the run exactly when it was set before.
    EXPECT_EQ((after & FS_IMMUTABLE_FL) != 0, immutable) << "the flag stays as it was";
}

// A sparse file much larger than its volume: only its data is overwritten, its holes are
// never filled, and the volume is as free afterwards as before.
TEST(SrmTool, ASparseFileOnASmallVolumeWritesOnlyItsData) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const fs::path volume = tree.mkdir("small");
    const auto outcome = Jail::runWithPrivateMounts([&] {
        // A 4 MiB tmpfs is far smaller than the file's apparent size.
        if (::mount("tmpfs", volume.c_str(), "tmpfs", 0, "size=4m") != 0) {
            return std::string("no tmpfs");
        }
        const fs::path file = volume / "huge";
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        const std::string data(std::size_t{64} * 1024, 'S');
        // ftruncate to 100 << 30 bytes makes a 100 GiB file of holes; the 64 KiB written at offset
        // 1 MiB is its only stored data.
        const bool made =
            fd >= 0 && ::ftruncate(fd, off_t(100) << 30) == 0 &&
            ::pwrite(fd, data.data(), data.size(), 1 << 20) == static_cast<ssize_t>(data.size());
        ::close(fd);
        if (!made) {
            return std::string("no sparse file");
        }
        const auto started = std::chrono::steady_clock::now();
        const SrmRun run = srm("-fsvrz", {file});
        // Filling 100 GiB of holes could neither finish nor fit, so a run under 10 seconds shows
        // that only the data was written.
        const bool quick = std::chrono::steady_clock::now() - started < std::chrono::seconds(10);
        struct statvfs after {};
        ::statvfs(volume.c_str(), &after);
        return std::to_string(run.status) + " " + std::to_string(present(file)) + " " +
               std::to_string(quick) + " " + std::to_string(after.f_bfree == after.f_blocks) +
               "\n" + run.out;
    });
    ASSERT_TRUE(outcome);
    // Only the first line is compared; the srm output after it is there for the failure message.
    EXPECT_EQ(outcome->substr(0, outcome->find('\n')), "0 0 1 1") << *outcome;
}

// On a volume that writes a changed block elsewhere (btrfs), a pass needs as much free room
// as the file holds: a file the volume has no room for is refused before anything is written.
TEST(SrmTool, RefusesWhereACopyingVolumeLacksTheRoomForAPass) {
    if (const auto why = Jail::unavailable()) {
        GTEST_SKIP() << *why;
    }
    TempTree tree;
    const fs::path image = tree.root() / "btrfs.img";
    const fs::path volume = tree.mkdir("mnt");
    const auto made =
        ShellCommand::run("truncate -s 128M " + ShellCommand::quoted(image) + " && mkfs.btrfs -q " +
                          ShellCommand::quoted(image) + " 2>&1");
    if (made.status != 0) {
        GTEST_SKIP() << "no mkfs.btrfs: " << made.out;
    }
    // 40 MiB of one byte value, which is 41943040 bytes or 41.94 MB in the decimal units of the
    // expected message.
    const std::string content(std::size_t{40} * 1024 * 1024, 'K');
    const auto outcome = Jail::runWithPrivateMounts([&] {
        if (ShellCommand::run("mount -o loop " + ShellCommand::quoted(image) + " " +
                              ShellCommand::quoted(volume) + " 2>/dev/null")
                .status != 0) {
            return std::string("skip");
        }
        // The file is written and synced before the free room is measured.
        std::ofstream(volume / "kept.bin") << content;
        ::sync();
        struct statvfs free {};
        ::statvfs(volume.c_str(), &free);
        const auto room = static_cast<long long>(free.f_bavail) * free.f_bsize;
        const int filler =
            ::open((volume / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::fallocate(filler, 0, 0, room - 8LL * 1024 * 1024);
        ::close(filler);
        ::sync();
        const SrmRun run = srm("-fsvrz", {volume / "kept.bin"});
        const std::string kept = contentOf(volume / "kept.bin");
        ::umount(volume.c_str());
        // Reports the status and whether the file still holds its full content, followed by the
        // output after a newline.
        return std::to_string(run.status) + " " + std::to_string(kept == content) + "\n" + run.out;
    });
    ASSERT_TRUE(outcome);
    if (*outcome == "skip") {
        GTEST_SKIP() << "loop devices cannot be mounted here";
    }
    // Status 1 and unchanged content: the file was refused before anything was written.
    EXPECT_TRUE(outcome->starts_with("1 1\n")) << *outcome;
    EXPECT_NE(outcome->find(" free of the 41.94 MB a pass needs; left alone"), std::string::npos)
        << *outcome;
}

} // namespace
