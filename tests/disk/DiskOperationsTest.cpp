/*
 * Tests the disk operations in three layers. DiskOfferRules decides from a DiskAndVolume which of
 * eject, rename and format to offer and which nodes an eject covers. DiskAndVolumeInfo checks a
 * new name against its file system and hands accepted commands to a RecordingDiskUtility installed
 * through ScopedPlatform, which only writes them down. UDisksClient runs against a fake udisks2 on
 * a private bus that logs each call to a file, and WatchMountUnmount is fed rewrites of a
 * mountinfo file in the temporary tree.
 */
#include "disk/DiskOfferRules.h"
#include "disk/WatchMountUnmount.h"
#include "fakes/disks/RecordingDiskUtility.h"
#include "platform/disks/UDisksClient.h"
#include "support/FakeServiceTest.h"
#include "support/ScopedPlatform.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "system/DiskAndVolumeInfo.h"

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

using Calls = std::vector<std::string>;

// Identity fields are filled from the id; the bus sets diskType, and only USB and Disk Image make
// the node ejectable.
DiskAndVolume volume(const std::string& id, const std::string& mount, const std::string& fsType,
                     const std::string& bus = "USB") {
    DiskAndVolume node;
    node.diskId = id;
    node.diskMount = mount;
    node.diskType = bus;
    node.bCanEject = bus == "USB" || bus == "Disk Image";
    node.m_identity.identifier = id;
    node.m_identity.deviceNode = "/dev/" + id;
    node.m_identity.fsType = fsType;
    return node;
}

// The engine wired to a utility that only writes the commands down.
class DiskCommands : public ::testing::Test {
protected:
    // Points diskUtility at the recorder; m_platform is declared after m_utility, so the recorder
    // exists before it is installed.
    static PlatformServices with(const DiskUtility& utility) {
        PlatformServices services = PlatformServices::current();
        services.diskUtility = &utility;
        return services;
    }

    RecordingDiskUtility m_utility;
    ScopedPlatform m_platform{with(m_utility)};
};

} // namespace

TEST(DiskOfferRules, WhatEachNodeOffers) {
    struct Case {
        const char* name;
        DiskAndVolume node;
        bool eject, rename, format;
    };
    DiskAndVolume ejectableDisk = volume("sdb", "", "");
    ejectableDisk.isDisk = true;
    DiskAndVolume fixedDisk = volume("sda", "", "", "SATA");
    fixedDisk.isDisk = true;
    // In these rows, rename and format come only for a mounted removable volume under /media or
    // /run/media that is not NTFS. A disk image may be renamed but not formatted, and a whole disk
    // offers at most eject.
    const Case cases[] = {
        {"stick under /media", volume("sdb1", "/media/user/STICK", "vfat"), true, true, true},
        {"stick under /run/media", volume("sdb1", "/run/media/user/S", "exfat"), true, true, true},
        {"ntfs stick", volume("sdb1", "/media/user/WIN", "ntfs"), true, false, false},
        {"ntfs-3g stick", volume("sdb1", "/media/user/WIN", "fuseblk"), true, false, false},
        {"stick not mounted", volume("sdb1", "", "vfat"), true, false, false},
        {"fixed volume elsewhere", volume("sda2", "/srv/archive", "ext4", "SATA"), false, false,
         false},
        {"startup volume", volume("sda2", "/", "ext4", "SATA"), false, false, false},
        {"disk image", volume("loop0", "/media/user/IMAGE", "ext4", "Disk Image"), true, true,
         false},
        {"ejectable disk", ejectableDisk, true, false, false},
        {"fixed disk", fixedDisk, false, false, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        const auto offers = DiskOfferRules::offers(test.node);
        EXPECT_EQ(offers.eject, test.eject);
        EXPECT_EQ(offers.rename, test.rename);
        EXPECT_EQ(offers.format, test.format);
    }
}

TEST_F(DiskCommands, EjectingADiskEjectsEachListedVolumeInOrder) {
    DiskAndVolume disk = volume("sdb", "", "");
    disk.isDisk = true;
    disk.chrArr = {std::make_shared<DiskAndVolume>(volume("sdb1", "/media/user/A", "vfat")),
                   std::make_shared<DiskAndVolume>(volume("sdb2", "/media/user/B", "ext4"))};
    // ejectTargets turns a disk into its listed volumes and a node with no volumes into itself, so
    // the recorder sees sdb1, sdb2, then sdc.
    EXPECT_TRUE(DiskAndVolumeInfo::ejectAll(DiskOfferRules::ejectTargets(disk)).succeeded);
    const DiskAndVolume alone = volume("sdc", "", "");
    EXPECT_TRUE(DiskAndVolumeInfo::ejectAll(DiskOfferRules::ejectTargets(alone)).succeeded);
    EXPECT_EQ(m_utility.calls(), (Calls{"eject sdb1", "eject sdb2", "eject sdc"}));

    // Nothing is run for a node without an identifier.
    EXPECT_FALSE(DiskAndVolumeInfo::ejcDiskWithGuid(DiskIdentity{}).succeeded);
    EXPECT_EQ(m_utility.calls().size(), 3u);
}

TEST_F(DiskCommands, ANameIsRefusedWholeWhenItsFileSystemCannotTakeIt) {
    struct Case {
        const char* fsType;
        std::string name;
        const char* refusal; // null: the utility gets the name as typed
    };
    // ext4 takes at most 16 bytes and vfat 11, so "TWELVE BYTES" is refused. btrfs passes a long
    // name full of shell signs, and the recorder gets it in brackets exactly as typed.
    const Case cases[] = {
        {"ext4", "My Backups 2024", nullptr},
        {"ext4", "A name far longer than sixteen",
         "The name is too long: on ext4, a volume name "
         "holds at most 16 bytes."},
        {"vfat", "STICK 2", nullptr},
        {"vfat", "TWELVE BYTES",
         "The name is too long: on vfat, a volume name holds at most 11 "
         "bytes."},
        {"vfat", "A:B", "On vfat, a volume name cannot hold the character \u201c:\u201d."},
        {"vfat", "M\xC3\x9CLLER",
         "On vfat, a volume name can hold only unaccented letters, digits and plain "
         "signs."},
        {"exfat", std::string(std::size_t{15} * 2, '\0'),
         nullptr}, // replaced below: 15 two-byte letters
        {"btrfs", "$(rm -rf ~) 'quoted' \"name\" that is much longer than sixty-four bytes",
         nullptr},
        {"xfs", "line\nbreak", "A volume name cannot hold control characters."},
    };
    // Rows are copied so the exfat row can swap its 30 zero bytes for 15 two-byte letters before
    // use.
    for (auto test : cases) {
        if (test.fsType == std::string("exfat")) {
            test.name.clear();
            for (int i = 0; i < 15; ++i) {
                test.name += "\xC3\x9C";
            }
        }
        SCOPED_TRACE(test.fsType + (" " + test.name));
        DiskAndVolume node = volume("sdb1", "/media/user/OLD", test.fsType);
        // The call count before and after shows a refused name never reaches the utility.
        const auto before = m_utility.calls().size();
        const auto outcome = DiskAndVolumeInfo::renameDiskWithGuid(node.m_identity, test.name);
        if (test.refusal == nullptr) {
            EXPECT_TRUE(outcome.succeeded);
            ASSERT_EQ(m_utility.calls().size(), before + 1);
            EXPECT_EQ(m_utility.calls().back(), "rename sdb1 [" + test.name + "]");
        } else {
            EXPECT_FALSE(outcome.succeeded);
            EXPECT_EQ(outcome.message, test.refusal);
            EXPECT_EQ(m_utility.calls().size(), before);
        }
    }
    // An empty name is refused too, even on ext4.
    EXPECT_FALSE(
        DiskAndVolumeInfo::renameDiskWithGuid(volume("sdb1", "", "ext4").m_identity, "").succeeded);
}

TEST(DiskOfferRules, AnEmptyNameOrASingleSpaceIsIgnored) {
    // Only the empty string and exactly one space count as ignored; two spaces or text with a
    // space do not.
    EXPECT_TRUE(DiskOfferRules::isIgnoredName(""));
    EXPECT_TRUE(DiskOfferRules::isIgnoredName(" "));
    EXPECT_FALSE(DiskOfferRules::isIgnoredName("  "));
    EXPECT_FALSE(DiskOfferRules::isIgnoredName("A B"));
}

namespace {

DiskIdentity stick() {
    // Fields in order are identifier, node, serial, volume UUID, file-system type, the name a
    // format keeps, and bytes. The fake daemon's laptop data must match these for a change to go
    // through.
    return {"sda1", "/dev/sda1", "4C530001231109115125", "A1B2-C3D4", "vfat", "STICK", 8003256320};
}

// A fake udisks2 daemon on a private bus standing in for the system bus.
class UDisks : public FakeServiceTest {
protected:
    // Starts the fake daemon with the laptop data and a file it logs calls to; a non-empty refusal
    // names the error it returns.
    void start(const std::string& refusal = "") {
        const std::string command =
            ShellCommand::quoted(TIDEWELL_TEST_FAKES "/disks/FakeUDisks2.py") + " " +
            ShellCommand::quoted(TIDEWELL_TEST_DISK_DATA "/udisks-laptop.json") + " " +
            ShellCommand::quoted(path("calls")) + " " + refusal;
        startFake(command, "org.freedesktop.UDisks2");
    }

    std::string calls() const { return contents("calls"); }
};

} // namespace

TEST_F(UDisks, EjectUnmountsThenEjectsTheDriveOrDetachesTheImage) {
    start();
    const auto outcome = UDisksClient().eject(stick());
    EXPECT_TRUE(outcome.succeeded) << outcome.message;
    const DiskIdentity image{
        "loop0", "/dev/loop0", "",       "b7e5a3c1-9f8d-4b6a-8e2c-0d1f3a5b7c9e",
        "ext4",  "IMAGE",      536870912};
    EXPECT_TRUE(UDisksClient().eject(image).succeeded);
    // A stick is unmounted and then its drive ejected; a loop image is unmounted and then its loop
    // device deleted instead.
    EXPECT_EQ(calls(),
              "Filesystem.Unmount sda1\nDrive.Eject SanDisk_Cruzer_Blade_4C530001231109115125\n"
              "Filesystem.Unmount loop0\nLoop.Delete loop0\n");
}

TEST_F(UDisks, RenameAndFormatKeepTheTypeAndTakeTheNameWhole) {
    start();
    EXPECT_TRUE(UDisksClient().setLabel(stick(), "MY STICK").succeeded);
    const auto formatted = UDisksClient().format(stick());
    EXPECT_TRUE(formatted.succeeded) << formatted.message;
    // Format keeps the stick's vfat type and current name, unmounting before and mounting after.
    EXPECT_EQ(calls(), "Filesystem.SetLabel sda1 [MY STICK]\n"
                       "Filesystem.Unmount sda1\nBlock.Format sda1 vfat [STICK]\n"
                       "Filesystem.Mount sda1\n");
}

TEST_F(UDisks, NothingChangesWhenTheNodeIsNoLongerWhatTheUserSaw) {
    start();
    struct Case {
        const char* name;
        DiskIdentity device;
        const char* message;
    };
    DiskIdentity otherVolume = stick();
    otherVolume.volumeUUID = "0000-0000";
    DiskIdentity otherDisk = stick();
    otherDisk.serial = "AA0000000000";
    DiskIdentity otherSize = stick();
    otherSize.bytes = 4000000000;
    DiskIdentity gone = stick();
    gone.deviceNode = "/dev/sdz1";
    // A changed volume UUID reads as another volume, a changed serial or byte count as another
    // disk, and a missing node as gone. All three operations give the same message, and the empty
    // log shows none reached the daemon.
    const Case cases[] = {
        {"another volume", otherVolume,
         "/dev/sda1 now belongs to another volume; nothing was changed. Look again."},
        {"another disk", otherDisk,
         "/dev/sda1 now belongs to another disk; nothing was changed. Look again."},
        {"another size", otherSize,
         "/dev/sda1 now belongs to another disk; nothing was changed. Look again."},
        {"gone", gone, "/dev/sdz1 is no longer there; nothing was changed."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(UDisksClient().eject(test.device).message, test.message);
        EXPECT_EQ(UDisksClient().setLabel(test.device, "X").message, test.message);
        EXPECT_EQ(UDisksClient().format(test.device).message, test.message);
    }
    EXPECT_EQ(calls(), "");
}

TEST_F(UDisks, ARefusalIsAClearFailure) {
    start("NotAuthorized");
    const auto outcome = UDisksClient().setLabel(stick(), "NEW");
    EXPECT_FALSE(outcome.succeeded);
    // The daemon's refusal becomes a readable reason with its own text in brackets, and nothing is
    // logged as done.
    EXPECT_EQ(outcome.message, "Could not rename /dev/sda1: not authorised (Not authorized to "
                               "perform operation)");
    EXPECT_FALSE(UDisksClient().eject(stick()).succeeded);
    EXPECT_EQ(calls(), "");
}

TEST_F(UDisks, SmartStatusIsTheDrivesOwnVerdict) {
    start();
    // Drives without ATA SMART, the loop image included, read Not Supported, and an unknown node
    // gives an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"/dev/sdb", "Verified"},        {"/dev/sdc", "Failing"},
        {"/dev/sdd", "Not Supported"},   {"/dev/sda", "Not Supported"}, // a USB stick: no ATA
        {"/dev/loop0", "Not Supported"}, {"/dev/sdz", ""},
    };
    for (const auto& [node, status] : cases) {
        EXPECT_EQ(UDisksClient().smartStatus(node), status) << node;
    }
}

TEST(UDisksClient, NoDaemonIsAFailureNotAHang) {
    TempTree tree;
    // With no bus socket the client fails with a reason starting "udisks2 is not available", and
    // smartStatus gives an empty string.
    tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (tree.root() / "none").string());
    const auto outcome = UDisksClient().format(stick());
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.message.starts_with("udisks2 is not available")) << outcome.message;
    EXPECT_EQ(UDisksClient().smartStatus("/dev/sda"), "");
}

TEST(WatchMountUnmount, PostsMountsAndUnmountsOfStorage) {
    TempTree tree;
    const std::string proc = "21 1 0:20 / /proc rw - proc proc rw\n";
    const std::string root = "25 1 254:0 / / rw - ext4 /dev/vda rw\n";
    const std::string stick = "90 25 8:17 / /media/user/STICK rw - vfat /dev/sdb1 rw\n";
    const auto table = tree.write("sysroot/proc/self/mountinfo", proc + root);

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> posted;
    // known is the table read before the stick line is written, so only later changes post. The
    // jthread asks the watcher to stop and joins it when the test ends.
    std::jthread watcher([&, known = MountTable::read()](const std::stop_token& stop) {
        WatchMountUnmount::registerNotifications(
            stop, known, [&](const std::string& name, const MountWatcher::Change& change) {
                std::lock_guard lock(mutex);
                posted.push_back(name + " " + change.mountPoint + " " + change.source);
                changed.notify_all();
            });
    });
    // Waits up to ten seconds until count changes have been posted, under the same mutex the
    // callback takes.
    const auto waitFor = [&](std::size_t count) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10),
                                [&] { return posted.size() >= count; });
    };
    // Adding the stick line must post a mount, and writing the table again without it must post
    // the matching unmount.
    std::ofstream(table) << proc << root << stick;
    ASSERT_TRUE(waitFor(1));
    std::ofstream(table) << proc << root;
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(posted, (Calls{"TWVolumeMount /media/user/STICK /dev/sdb1",
                             "TWVolumeUnmount /media/user/STICK /dev/sdb1"}));
}
