/*
 * Tests DiskInventoryReader against recorded lsblk JSON answers. A fake lsblk on PATH prints a
 * fixture, and the system bus address points at a socket that is never created, so no udisks2 can
 * be asked. The tests check how disks and their volumes in chrArr are built and which devices each
 * Consumer includes. They also cover the main-volume figures handed to a callback, the reasons
 * given when lsblk is missing, fails or prints no device list, and how null, missing or
 * string-typed fields are read.
 */
#include "fakes/base/FakeVersionSource.h"
#include "platform/base/PlatformServices.h"
#include "support/FakeProgram.h"
#include "support/ScopedPlatform.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "system/DiskInventoryReader.h"

#include <gtest/gtest.h>

namespace {

// A recorded lsblk answer in front of the real one.
class DiskInventory : public ::testing::Test {
protected:
    // No udisks2 to ask, wherever the tests run.
    DiskInventory() {
        m_tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (m_tree.root() / "none").string());
    }

    // Registers a fake lsblk whose body is cat of a fixture in the test data folder; the path is
    // quoted so spaces survive the shell.
    void answerWith(const std::string& fixture) {
        m_programs.add("lsblk", "cat " + ShellCommand::quoted(std::string(TIDEWELL_TEST_DISK_DATA) +
                                                              "/" + fixture));
    }
    // Like answerWith, but for JSON written inline into the temporary tree.
    void answerWithText(const std::string& text) {
        const auto file = m_tree.write("answer.json", text);
        m_programs.add("lsblk", "cat " + ShellCommand::quoted(file.string()));
    }

    // Collects each node's volumeName in order, so one comparison checks both which nodes were
    // kept and their order.
    static std::vector<std::string> names(const DiskNodes& nodes) {
        std::vector<std::string> result;
        for (const auto& node : nodes) {
            result.push_back(node->volumeName);
        }
        return result;
    }

    TempTree m_tree;
    // Declared after m_tree, so the tree is built first, as the fake programs live inside it.
    FakePrograms m_programs{m_tree};
};

using Names = std::vector<std::string>;

} // namespace

TEST_F(DiskInventory, LaptopWithUsbStickEncryptedLvmAndDiskImage) {
    answerWith("lsblk-laptop.json");
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    ASSERT_TRUE(scanner.getVolume()) << scanner.error();
    const auto& disks = scanner.allValue();
    ASSERT_EQ(names(disks),
              (Names{"SanDisk Cruzer Blade", "Samsung SSD 970 EVO Plus 1TB", "Disk Image loop0"}));
    // For the DiskManager consumer the first disk is selected after a scan.
    EXPECT_EQ(scanner.selected(), disks[0]);

    // The stick is under 10 GiB but removable, so its volume is listed.
    const auto& stick = *disks[0];
    EXPECT_TRUE(stick.isDisk);
    EXPECT_TRUE(stick.bCanEject);
    EXPECT_FALSE(stick.isInter);
    EXPECT_EQ(stick.diskType, "USB");
    EXPECT_EQ(stick.diskContent, "Master Boot Record");
    EXPECT_EQ(stick.totalSpace, "8.00 GB");
    ASSERT_EQ(names(stick.chrArr), (Names{"STICK"}));
    const auto& volume = *stick.chrArr[0];
    EXPECT_EQ(volume.diskId, "sda1");
    EXPECT_EQ(volume.volRootDir, "/dev/sda1");
    EXPECT_EQ(volume.diskMount, "/media/user/STICK");
    EXPECT_EQ(volume.diskEx, "MS-DOS FAT32");
    EXPECT_EQ(volume.nTotalSize, 7995392000u);
    EXPECT_EQ(volume.nFreeSize, 5995392000u);
    EXPECT_FALSE(volume.honoursOwners);
    EXPECT_EQ(volume.m_identity.serial, "4C530001231109115125");
    EXPECT_EQ(volume.m_identity.volumeUUID, "A1B2-C3D4");
    EXPECT_EQ(volume.m_identity.fsType, "vfat");
    EXPECT_EQ(volume.m_identity.bytes, 8003256320u);

    // EFI and /boot are small fixed partitions; the LUKS partition holds LVM with the root.
    const auto& nvme = *disks[1];
    // chrCount counts all three partitions, while chrArr lists only the one volume the inclusion
    // rules keep.
    EXPECT_EQ(nvme.chrCount, 3);
    EXPECT_TRUE(nvme.isInter);
    EXPECT_TRUE(nvme.isSolidState);
    EXPECT_EQ(nvme.diskType, "NVMe");
    EXPECT_EQ(nvme.diskContent, "GUID Partition Table");
    ASSERT_EQ(names(nvme.chrArr), (Names{"vgubuntu-root"}));
    const auto& root = *nvme.chrArr[0];
    EXPECT_EQ(root.diskType, "LUKS");
    EXPECT_EQ(root.diskMount, "/");
    EXPECT_EQ(root.diskId, "dm-1");
    EXPECT_EQ(root.volRootDir, "/dev/mapper/vgubuntu-root");
    EXPECT_EQ(root.diskUUID, "7f3e2d1c-0b9a-4876-a5d4-c3b2a1908f7e");
    EXPECT_EQ(root.nTotalSize, 979862159360u);
    // Free is total minus used: 979862159360 - 417654321152 = 562207838208 bytes.
    EXPECT_EQ(root.nFreeSize, 979862159360u - 417654321152u);
    EXPECT_EQ(root.nUsedSize, 417654321152u);
    EXPECT_FALSE(root.bCanEject);
    EXPECT_TRUE(root.isInter);

    const auto& image = *disks[2];
    EXPECT_EQ(image.diskType, "Disk Image");
    EXPECT_TRUE(image.bCanEject);
    EXPECT_EQ(image.vORpStr, "Virtual");
    ASSERT_EQ(names(image.chrArr), (Names{"IMAGE"}));
    EXPECT_EQ(image.chrArr[0]->diskType, "Disk Image");

    // Without udisks2 only the image can be known to have no SMART.
    EXPECT_EQ(stick.diskSMARTStatus, "");
    EXPECT_EQ(nvme.diskSMARTStatus, "");
    EXPECT_EQ(image.diskSMARTStatus, "Not Supported");
}

TEST_F(DiskInventory, InclusionRulesOfBothConsumers) {
    answerWith("lsblk-servers.json");
    DiskInventoryReader manager(DiskInventoryReader::Consumer::DiskManager);
    ASSERT_TRUE(manager.getVolume());
    // zram is no disk; sdd is sdb seen a second time (same serial); sdc is another disk of
    // the same model and stays.
    ASSERT_EQ(names(manager.allValue()),
              (Names{"Disk vda", "WDC WD10EZEX-08WN4A0", "WDC WD10EZEX-08WN4A0"}));
    // Two kept disks share a model name, so the device id shows the second is sdc and not the
    // duplicate sdd.
    EXPECT_EQ(manager.allValue()[2]->diskId, "sdc");

    DiskInventoryReader dashboard(DiskInventoryReader::Consumer::Dashboard);
    ASSERT_TRUE(dashboard.getVolume());
    // The Dashboard consumer keeps one device more than the three DiskManager lists, and selects
    // none.
    EXPECT_EQ(dashboard.allValue().size(), 4u);
    EXPECT_EQ(dashboard.selected(), nullptr);
}

TEST_F(DiskInventory, PartitionsFromTenGibibytesAndVolumesOnWholeDisks) {
    answerWith("lsblk-servers.json");
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    ASSERT_TRUE(scanner.getVolume());
    const auto& disks = scanner.allValue();
    // sdc1 is one byte short of 10 GiB, sdc2 is exactly 10 GiB, sdc3 holds nothing known.
    EXPECT_EQ(disks[2]->chrCount, 3);
    EXPECT_EQ(names(disks[2]->chrArr), (Names{"Backup"}));

    // A virtual disk formatted whole shows its file system as its one volume, with the
    // device's size for the disk and the file system's for the volume (as lsblk and df).
    const auto& vda = *disks[0];
    EXPECT_EQ(vda.diskType, "VirtIO");
    // The disk reports the device's 274877906944 bytes, while its volume reports the smaller
    // file-system size.
    EXPECT_EQ(vda.nTotalSize, 274877906944u);
    EXPECT_EQ(vda.chrCount, 1);
    ASSERT_EQ(names(vda.chrArr), (Names{"Root"}));
    EXPECT_EQ(vda.chrArr[0]->diskMount, "/");
    EXPECT_EQ(vda.chrArr[0]->nTotalSize, 270553174016u);
    EXPECT_EQ(vda.chrArr[0]->nFreeSize, 63442104320u);
    EXPECT_TRUE(vda.chrArr[0]->honoursOwners);
}

TEST_F(DiskInventory, MainVolumeFiguresFromAScanAndFromTheLegacyWalk) {
    answerWith("lsblk-servers.json");
    std::vector<DiskInventoryReader::MainVolume> delivered;
    const auto collect = [&](const DiskInventoryReader::MainVolume& figures) {
        delivered.push_back(figures);
    };
    // The root volume is delivered once. Totals are shown in units of 10^9 bytes with two decimals
    // (270553174016 gives 270.55 GB), and 63442104320 free of 270553174016 is about 23.4%,
    // delivered as 23.
    DiskInventoryReader::mainVolume(collect);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].name, "Root");
    EXPECT_EQ(delivered[0].total, "270.55 GB");
    EXPECT_EQ(delivered[0].freeText, "63.44 GB Free");
    EXPECT_EQ(delivered[0].freePercent, 23);

    // Before 10.14 the walk reads the first disk with a mounted partition.
    const FakeVersionSource before1014({{SystemVersionSource::kMajor, 10},
                                        {SystemVersionSource::kMinor, 13},
                                        {SystemVersionSource::kBugFix, 6}});
    // The current services with a fake version swapped in stay installed for the rest of the test;
    // the legacy walk must give the same root figures.
    PlatformServices services = PlatformServices::current();
    services.systemVersion = &before1014;
    const ScopedPlatform legacy(services);
    delivered.clear();
    DiskInventoryReader::mainVolume(collect);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].name, "Root");
    EXPECT_EQ(delivered[0].freeText, "63.44 GB Free");
    EXPECT_EQ(delivered[0].freePercent, 23);
}

TEST_F(DiskInventory, NoVolumeMeansNoMainVolumeFigures) {
    // A disk with no children has no volume, so the callback is never called.
    answerWithText(R"({"blockdevices": [{"name": "sdx", "kname": "sdx", "type": "disk",
                       "size": 1000, "model": "Empty", "rm": false}]})");
    bool delivered = false;
    DiskInventoryReader::mainVolume(
        [&](const DiskInventoryReader::MainVolume&) { delivered = true; });
    EXPECT_FALSE(delivered);
}

TEST_F(DiskInventory, BadAnswersGiveAClearReasonAndAnEmptyTree) {
    struct Case {
        const char* name;
        const char* script; // the fake lsblk's body; null: no lsblk on PATH at all
        const char* reason;
    };
    const Case cases[] = {
        {"missing", nullptr, "lsblk could not be started; is util-linux installed?"},
        {"failing", "echo 'lsblk: cannot open /sys/dev/block' >&2; exit 32",
         "lsblk failed: lsblk: cannot open /sys/dev/block"},
        {"not json", "echo 'NAME MAJ:MIN'", "lsblk gave an answer that is not a device list"},
        {"no device list", "echo '{\"devices\": 3}'",
         "lsblk gave an answer that is not a device list"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        TempTree tree;
        // With PATH set to an empty folder no lsblk can be found, which gives the
        // could-not-be-started reason.
        if (test.script == nullptr) {
            tree.setEnv("PATH", tree.mkdir("empty").string());
        } else {
            FakePrograms programs(tree);
            programs.add("lsblk", test.script);
        }
        DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
        EXPECT_FALSE(scanner.getVolume());
        EXPECT_EQ(scanner.error(), test.reason);
        // A failed scan leaves allValue empty rather than holding a partial tree.
        EXPECT_TRUE(scanner.allValue().empty());
    }
}

TEST_F(DiskInventory, UsedSpaceLeavesOutTheBlocksKeptForRoot) {
    answerWith("lsblk-desktop.json");
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    ASSERT_TRUE(scanner.getVolume()) << scanner.error();
    ASSERT_EQ(scanner.allValue().size(), 1u);
    ASSERT_EQ(names(scanner.allValue()[0]->chrArr), (Names{"DATA"}));
    const auto& volume = *scanner.allValue()[0]->chrArr[0];
    // Used is not total minus free: 245107195904 - 203000000000 = 42107195904, but used is
    // 28700000000, since the blocks kept for root count as neither.
    EXPECT_EQ(volume.nTotalSize, 245107195904u);
    EXPECT_EQ(volume.nFreeSize, 203000000000u);
    EXPECT_EQ(volume.nUsedSize, 28700000000u);
}

TEST_F(DiskInventory, MissingAndNullFieldsAreReadAsAbsent) {
    // sdx has null size, model and children, and sdy writes size and rm as strings. The third
    // entry has a null kname and the last is a bare number; both are skipped.
    answerWithText(R"({"blockdevices": [
        {"name": "sdx", "type": "disk", "size": null, "rm": true, "model": null,
         "children": null},
        {"name": "sdy", "kname": "sdy", "type": "disk", "size": "20000000000", "rm": "0",
         "model": "Old Disk", "mountpoints": [null],
         "children": [{"kname": "sdy1", "type": "part", "size": 15000000000, "fstype": "ext4",
                       "label": null, "mountpoint": null, "fssize": null}]},
        {"kname": null, "type": "disk", "size": 5},
        7
    ]})");
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    ASSERT_TRUE(scanner.getVolume()) << scanner.error();
    const auto& disks = scanner.allValue();
    ASSERT_EQ(names(disks), (Names{"Disk sdx", "Old Disk"}));
    // A null size reads as 0, and null children as no volumes.
    EXPECT_EQ(disks[0]->nTotalSize, 0u);
    EXPECT_TRUE(disks[0]->chrArr.empty());
    // lsblk before 2.33 wrote numbers and flags as strings.
    EXPECT_EQ(disks[1]->nTotalSize, 20000000000u);
    EXPECT_FALSE(disks[1]->bCanEject);
    // With a null label, the volume name is built from the file-system type.
    ASSERT_EQ(names(disks[1]->chrArr), (Names{"ext4 Volume"}));
    EXPECT_EQ(disks[1]->chrArr[0]->diskMount, "");
}
