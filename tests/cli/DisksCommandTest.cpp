/*
 * Drives the built tidewell-cli `disks` command as a child process, with lsblk replaced by a stub
 * that prints a recorded JSON answer, and checks what a user would see. The DisksCli fixture keeps
 * a temporary tree that holds the stub programs. answerWith picks the recorded answer and run
 * builds the shell line. The tests cover the JSON and tab-separated listings, the refusals that
 * exit with 2, an lsblk failure that exits with 1, and rename, format and eject reaching a fake
 * UDisks2 service on a private bus only when --yes is given.
 */
#include "support/FakeProgram.h"
#include "support/PrivateBus.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

// Folder of recorded lsblk and udisks answers, fixed at build time; every fixture name passed to
// answerWith is resolved under it.
const std::string kData = TIDEWELL_TEST_DISK_DATA;

// tidewell-cli with a recorded lsblk answer first on PATH.
class DisksCli : public ::testing::Test {
protected:
    void answerWith(const std::string& fixture) {
        // The stub's body is a shell command, so the data path is quoted to stay one argument to
        // cat even with spaces. The second test relies on a later add for the same name taking
        // over from this one.
        m_programs.add("lsblk", "cat " + ShellCommand::quoted(kData + "/" + fixture));
    }
    // The CLI path is single-quoted for the shell, and 2>&1 folds stderr into the captured output
    // so refusal messages can be compared through out.
    static ShellCommand run(const std::string& arguments) {
        return ShellCommand::run(std::string("'") + TIDEWELL_CLI + "' disks " + arguments +
                                 " 2>&1");
    }

    TempTree m_tree;
    // Built from m_tree, so it must stay declared after m_tree: members are built in declaration
    // order and torn down in reverse, and the tree therefore outlives the stubs placed in it.
    FakePrograms m_programs{m_tree};
};

} // namespace

TEST_F(DisksCli, ListsTheScreensTreeAsJson) {
    answerWith("lsblk-servers.json");
    const ShellCommand listed = run("--json");
    ASSERT_EQ(listed.status, 0) << listed.out;
    const auto json = nlohmann::json::parse(listed.out);
    const auto& disks = json.at("disks");
    // The servers answer holds three disks: vda, sdb and sdc.
    ASSERT_EQ(disks.size(), 3u);
    // Sizes are decimal with two places: 274877906944 bytes / 1e9 = 274.877… so "274.88 GB".
    EXPECT_EQ(disks[0], nlohmann::json::parse(R"({"id": "vda", "name": "Disk vda",
        "bytes": 274877906944, "size": "274.88 GB", "protocol": "VirtIO", "internal": true,
        "removable": false, "solid_state": false, "volumes": [{"id": "vda", "name": "Root",
        "node": "/dev/vda", "mount": "/", "fstype": "ext4", "bytes": 270553174016,
        "free_bytes": 63442104320, "size": "270.55 GB", "writable": true}]})"));
    EXPECT_EQ(disks[1]["id"], "sdb");
    EXPECT_EQ(disks[2]["id"], "sdc");
    // sdc's only volume is not mounted, so mount is JSON null here and shows as "-" in the plain
    // listing below.
    EXPECT_TRUE(disks[2]["volumes"][0]["mount"].is_null());

    // Plain text puts each disk on one line (id, size, protocol, name) and its volumes under it,
    // indented by two spaces, with free space, mount point and label; zero free space still reads
    // "0.00 KB".
    EXPECT_EQ(run("").out, "vda\t274.88 GB\tVirtIO\tDisk vda\n"
                           "  vda\t270.55 GB\t63.44 GB free\t/\tRoot\n"
                           "sdb\t1000.20 GB\tSATA\tWDC WD10EZEX-08WN4A0\n"
                           "  sdb1\t984.37 GB\t884.37 GB free\t/srv/archive\tArchive\n"
                           "sdc\t1000.20 GB\tSATA\tWDC WD10EZEX-08WN4A0\n"
                           "  sdc2\t10.74 GB\t0.00 KB free\t-\tBackup\n");
}

TEST_F(DisksCli, RefusesWhatTheScreenWouldNotOffer) {
    answerWith("lsblk-laptop.json");
    struct Case {
        const char* arguments;
        int status;
        const char* message;
    };
    // Every refusal exits with status 2 and prints one line, prefixed with the program name, on
    // stderr.
    const Case cases[] = {
        {"eject sdz", 2, "tidewell-cli: no disk or volume sdz\n"},
        {"eject", 2, "tidewell-cli: disks eject needs the identifier of a disk or volume\n"},
        {"rename sda1 ' '", 2, "tidewell-cli: disks rename needs a new name\n"},
        {"rename sda1 'A:B' --yes", 2,
         "tidewell-cli: On vfat, a volume name cannot hold the character \u201c:\u201d.\n"},
        {"format dm-1 --yes", 2,
         "tidewell-cli: dm-1 cannot be formatted: only volumes mounted under a removable-media "
         "folder can be, never the startup volume\n"},
        {"eject nvme0n1", 2, "tidewell-cli: nvme0n1 cannot be ejected\n"},
        {"rename nvme0n1 DATA", 2,
         "tidewell-cli: nvme0n1 cannot be renamed: only volumes mounted under a removable-media "
         "folder can be, never the startup volume\n"},
        {"format loop0", 2,
         "tidewell-cli: loop0 cannot be formatted: only volumes mounted under a removable-media "
         "folder can be, never the startup volume\n"},
    };
    for (const auto& test : cases) {
        const ShellCommand result = run(test.arguments);
        EXPECT_EQ(result.status, test.status) << test.arguments;
        EXPECT_EQ(result.out, test.message) << test.arguments;
    }
    // An unknown subcommand is a usage error as well; only its status is checked.
    EXPECT_EQ(run("frob sda").status, 2);

    // A failing lsblk is a runtime failure, status 1, not a usage error.
    m_programs.add("lsblk", "exit 1");
    const ShellCommand failing = run("");
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out, "tidewell-cli: lsblk failed: exit status 1\n");
}

TEST_F(DisksCli, ActsThroughUdisksOnlyWithYes) {
    answerWith("lsblk-laptop.json");
    PrivateBus bus(m_tree);
    const std::string calls = (m_tree.root() / "calls").string();
    // The fake service gets the udisks state to serve and the path where it logs each call it
    // receives; without python3-dbus or a bus the test is skipped rather than failed.
    if (!bus.running() ||
        !bus.startService(
            ShellCommand::quoted(std::string(TIDEWELL_TEST_FAKES) + "/disks/FakeUDisks2.py") + " " +
                ShellCommand::quoted(kData + "/udisks-laptop.json") + " " +
                ShellCommand::quoted(calls),
            "org.freedesktop.UDisks2")) {
        GTEST_SKIP() << "a private bus with the fake udisks2 (python3-dbus) could not start";
    }
    EXPECT_EQ(run("rename sda1 'NEW NAME'").out,
              "Would rename sda1 (STICK) to NEW NAME. Add --yes to do it.\n");
    EXPECT_EQ(run("format sda1").out,
              "Would format sda1 (STICK); all its data would be lost. Add --yes to do it.\n");
    // The calls log must not exist yet: neither dry run may have reached the service.
    EXPECT_FALSE(std::ifstream(calls).good()) << "nothing ran without --yes";

    EXPECT_EQ(run("rename sda1 'NEW NAME' --yes").out, "Done.\n");
    // Ejecting the disk sda unmounts its volume sda1 first and then ejects the drive by its udisks
    // drive id, as the expected log shows.
    EXPECT_EQ(run("eject sda --yes").out, "Done.\n");
    std::ostringstream log;
    log << std::ifstream(calls).rdbuf();
    EXPECT_EQ(log.str(), "Filesystem.SetLabel sda1 [NEW NAME]\nFilesystem.Unmount sda1\n"
                         "Drive.Eject SanDisk_Cruzer_Blade_4C530001231109115125\n");
}
