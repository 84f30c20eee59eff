/*
 * Tests for ShredVolumeRules, which decides from mount-table entries and disk flags whether
 * overwriting a file's blocks reaches every old copy, and whether a path lies on an NTFS volume.
 * reachOf is checked on single parsed mount lines, while warningFor and isOnNtfs are checked
 * against the Volumes fixture, a fake system tree written under the temporary folder. The tests
 * rely on those calls reading the mount table, the disk flags and the device data from that
 * sysroot, so any file a test writes there later changes the next answer.
 */
#include "shredder/ShredVolumeRules.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// A system root whose mount table puts four disks below the fixture: a hard disk at /, a
// solid-state disk, a btrfs volume and an ext4 volume journaling data; the sysfs tree gives
// each disk its rotational flag, a partition answering through its disk.
struct Volumes {
    // Mount points are built on the fixture root so that the paths the tests pass fall under the
    // right mount; a path matching no deeper line falls under "/".
    Volumes() {
        const std::string root = tree.root().string();
        // Each line follows the mountinfo layout: mount id, parent id, device major:minor, root,
        // mount point and per-mount options, then "-", the file system type, the source and the
        // super options.
        tree.write("sysroot/proc/self/mountinfo",
                   "900001 1 8:1 / / rw,relatime - ext4 /dev/sda1 rw\n"
                   "900002 900001 8:17 / " +
                       root +
                       "/ssd rw,relatime - ext4 /dev/sdb1 rw\n"
                       "900003 900001 0:55 / " +
                       root +
                       "/cow rw - btrfs /dev/sdc rw,ssd,space_cache\n"
                       "900004 900001 8:33 / " +
                       root +
                       "/journal rw - ext4 /dev/sdc1 rw,data=journal\n"
                       "900005 900001 8:49 / " +
                       root +
                       "/win rw - ntfs3 /dev/sdd1 rw,uid=1000\n"
                       "900006 900001 8:65 / " +
                       root + "/usb rw - fuseblk /dev/sde1 rw,user_id=0\n");
        // Rotational flags for three disks; the btrfs mount at 0:55 and the NTFS and FUSE mounts
        // at 8:49 and 8:65 get no sysfs entry.
        disk("sda", "8:1", "1");
        disk("sdb", "8:17", "0");
        disk("sdc", "8:33", "1");
    }

    // Writes the disk's rotational flag, makes a partition folder under the disk, and links the
    // partition's device number to it from sys/dev/block, so a partition's number leads to the
    // flag one level up.
    void disk(const std::string& name, const std::string& partition, const std::string& flag) {
        tree.write("sysroot/sys/devices/" + name + "/queue/rotational", flag + "\n");
        tree.mkdir("sysroot/sys/devices/" + name + "/" + name + "1");
        tree.mkdir("sysroot/sys/dev/block");
        // A relative link target, so the link resolves inside the sysroot rather than on the real
        // system.
        fs::create_directory_symlink("../../devices/" + name + "/" + name + "1",
                                     tree.sysroot() / "sys/dev/block" / partition);
    }

    std::string at(const std::string& relative) const { return (tree.root() / relative).string(); }

    TempTree tree;
};

// Parses one mount line; at(0) throws if the line yields no mount.
MountTable::Mount mountFrom(const std::string& line) {
    return MountTable::parse(line).at(0);
}

} // namespace

// The result of reachOf is a bit set: Reaches alone means overwriting reaches old copies, and each
// other bit names a cause that may stop it.
TEST(ShredVolumeRules, WhereOverwritingMayMissOldCopies) {
    struct Case {
        const char* line;
        std::optional<bool> rotational;
        unsigned reach;
    };
    // An unknown rotational flag is treated like a spinning disk; copy-on-write types win whatever
    // the flag says; data=journal counts in either the per-mount or the super options and combines
    // with SolidState; data=ordered still reaches.
    for (const Case& c : {
             Case{"1 0 8:1 / / rw - ext4 /dev/sda1 rw", true, ShredVolumeRules::Reaches},
             Case{"1 0 8:1 / / rw - ext4 /dev/sda1 rw", std::nullopt, ShredVolumeRules::Reaches},
             Case{"1 0 8:1 / / rw - ext4 /dev/sda1 rw", false, ShredVolumeRules::SolidState},
             Case{"1 0 0:5 / /d rw - btrfs /dev/sdb rw,ssd", std::nullopt,
                  ShredVolumeRules::CopyOnWrite},
             Case{"1 0 0:5 / /d rw - zfs tank/home rw,xattr", true, ShredVolumeRules::CopyOnWrite},
             Case{"1 0 8:1 / /j rw - ext4 /dev/sda1 rw,data=journal", true,
                  ShredVolumeRules::DataJournal},
             Case{"1 0 8:1 / /j rw,data=journal - ext3 /dev/sda1 rw", false,
                  ShredVolumeRules::DataJournal | ShredVolumeRules::SolidState},
             Case{"1 0 8:1 / /o rw - ext4 /dev/sda1 rw,data=ordered", true,
                  ShredVolumeRules::Reaches},
         }) {
        // The case's line is printed on failure to show which case broke.
        EXPECT_EQ(ShredVolumeRules::reachOf(mountFrom(c.line), c.rotational), c.reach) << c.line;
    }
}

// warningFor gives one sentence for all chosen paths together, empty when every path reaches.
TEST(ShredVolumeRules, OneLineForTheChosenItems) {
    Volumes volumes;
    struct Case {
        std::vector<std::string> paths;
        std::string line;
    };
    // plain/a.txt falls under "/", the rotational sda, so it gives no line; in the last case the
    // copy-on-write and solid-state causes merge into one sentence while the plain path adds
    // nothing.
    for (const Case& c : {
             Case{{volumes.at("plain/a.txt")}, ""},
             Case{{volumes.at("ssd/a.txt")},
                  "On a solid-state disk, overwriting may not reach every old copy."},
             Case{{volumes.at("journal/a.txt")},
                  "On a file system that journals data, overwriting may not reach every old "
                  "copy."},
             Case{{volumes.at("plain/a.txt"), volumes.at("ssd/b"), volumes.at("cow/c")},
                  "On a copy-on-write file system or a solid-state disk, overwriting may not "
                  "reach every old copy."},
         }) {
        // Paths are built on the fixture root and never written, so only their place under the
        // mounts matters.
        EXPECT_EQ(ShredVolumeRules::warningFor(c.paths), c.line) << c.paths.front();
    }
}

// Mount types ntfs and ntfs3 count as NTFS; a fuseblk mount is decided by the udev data for its
// device number when that data exists.
TEST(ShredVolumeRules, NtfsVolumes) {
    Volumes volumes;
    // The win mount is of type ntfs3.
    EXPECT_TRUE(ShredVolumeRules::isOnNtfs(volumes.at("win/report.docx")));
    EXPECT_TRUE(ShredVolumeRules::isOnNtfs(volumes.at("usb/photo.jpg")))
        << "a FUSE block mount udev does not know is taken for ntfs-3g";
    EXPECT_FALSE(ShredVolumeRules::isOnNtfs(volumes.at("ssd/a.txt")));

    // The udev entry is keyed by "b" and the usb mount's device number 8:65; its ID_FS_TYPE of
    // exfat overrules the fuseblk guess.
    volumes.tree.write("sysroot/run/udev/data/b8:65", "S:disk/by-uuid/1\nE:ID_FS_TYPE=exfat\n");
    EXPECT_FALSE(ShredVolumeRules::isOnNtfs(volumes.at("usb/photo.jpg")));
    // Rewriting the same entry with ID_FS_TYPE=ntfs flips the answer back, so the entry is read
    // again on each call.
    volumes.tree.write("sysroot/run/udev/data/b8:65", "E:ID_FS_TYPE=ntfs\nE:ID_FS_UUID=1\n");
    EXPECT_TRUE(ShredVolumeRules::isOnNtfs(volumes.at("usb/photo.jpg")));
    // isNtfs judges a parsed mount by its type alone, with no sysroot lookup.
    EXPECT_TRUE(ShredVolumeRules::isNtfs(mountFrom("1 0 8:1 / /w ro - ntfs /dev/sda1 ro")));
}
