#include "support/Jail.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace fs = std::filesystem;

namespace {

struct SrmRun {
    int status;
    std::string out; // standard output, then standard error
};

SrmRun srm(const std::string& option, const std::vector<fs::path>& paths) {
    std::string line = ShellCommand::quoted(TIDEWELL_SRM) + " " + option;
    for (const fs::path& path : paths) {
        line += " " + ShellCommand::quoted(path);
    }
    const ShellCommand run = ShellCommand::run(line + " 2>&1");
    return {run.status, run.out};
}

bool present(const fs::path& path) {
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
    const SrmRun run = srm("-fsvrz", {file, folder.string() + "/"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(present(file));
    EXPECT_FALSE(present(folder));
    EXPECT_TRUE(fs::is_empty(tree.root() / "work")) << "no renamed leftovers";
    const std::string f = folder.string();
    const auto at = [&](const std::string& shown) {
        return run.out.find("removed '" + shown + "'\n");
    };
    for (const std::string& shown :
         {file.string(), f + "/b.txt", f + "/inner/c.txt", f + "/inner", f + "/empty.txt", f}) {
        EXPECT_NE(at(shown), std::string::npos) << shown << " in " << run.out;
    }
    EXPECT_LT(at(f + "/inner/c.txt"), at(f + "/inner"));
    EXPECT_EQ(at(f), run.out.size() - f.size() - 11) << "the folder after everything in it";
}

// Links are removed as links: their targets keep their content and their names.
TEST(SrmTool, RemovesLinksWithoutFollowingThem) {
    TempTree tree;
    const fs::path sentinel = tree.write("home/Documents/sentinel.txt", "precious");
    const fs::path fileLink = tree.symlink(sentinel.string(), "work/link.txt");
    tree.symlink((tree.home() / "Documents").string(), "work/folder/docs");
    const SrmRun run = srm("-fsvrz", {fileLink, tree.root() / "work/folder"});
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_FALSE(present(fileLink));
    EXPECT_FALSE(present(tree.root() / "work/folder"));
    EXPECT_EQ(contentOf(sentinel), "precious");
}

TEST(SrmTool, BadItemsFailAloneWithAMessage) {
    struct Case {
        std::string name;
        std::string option;
        std::string expected; // part of the message
    };
    for (const Case& c : {Case{"missing", "-svrz", "No such file"},
                          Case{"folder", "-fsvz", "a folder (r erases folders)"},
                          Case{"hardlinked", "-fsvrz", "other hard links"}}) {
        TempTree tree;
        const fs::path other = tree.write("work/other.txt", "goes");
        tree.write("work/folder/kept.txt", "kept");
        const fs::path linked = tree.write("work/hardlinked", "shared");
        fs::create_hard_link(linked, tree.root() / "work/second-name");
        const SrmRun run = srm(c.option, {tree.root() / "work" / c.name, other});
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << c.name << ": " << run.out;
        EXPECT_FALSE(present(other)) << c.name << ": the other item is still erased";
        EXPECT_EQ(contentOf(tree.root() / "work/folder/kept.txt"), "kept");
        EXPECT_EQ(contentOf(tree.root() / "work/second-name"), "shared");
    }
    TempTree tree;
    EXPECT_EQ(srm("-fsvrz", {tree.root() / "missing"}).status, 0) << "f: a missing file is fine";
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
        if (::mount(documents.c_str(), mountPoint.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return std::string("no bind mount");
        }
        const SrmRun run = srm("-fsvrz", {folder});
        return std::to_string(run.status) + " " + std::to_string(present(folder / "a.txt")) + " " +
               contentOf(documents / "thesis.odt");
    });
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, "1 0 precious");
    EXPECT_EQ(contentOf(documents / "thesis.odt"), "precious");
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
    const auto made =
        ShellCommand::run("truncate -s 32M " + ShellCommand::quoted(image) +
                          " && mkfs.ext4 -q -F " + ShellCommand::quoted(image) + " 2>&1");
    if (made.status != 0) {
        GTEST_SKIP() << "no mkfs.ext4: " << made.out;
    }
    const auto marked = [](const std::string& marker) {
        std::string content;
        while (content.size() < 3 * 1024 * 1024) {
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
        std::ofstream(mountPoint / "erased.txt") << marked("SHRED-ME-");
        std::ofstream(mountPoint / "deleted.txt") << marked("PLAIN-RM-");
        ::sync();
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
    const std::string disk = contentOf(image);
    EXPECT_NE(disk.find("PLAIN-RM-"), std::string::npos) << "the check sees deleted content";
    EXPECT_EQ(disk.find("SHRED-ME-"), std::string::npos);
}

} // namespace
