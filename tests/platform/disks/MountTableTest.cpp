/*
 * Tests MountTable's parsing of mountinfo-style text and its two checks: which mounts are storage,
 * and which mount points sit in removable-media folders.
 */
#include "platform/disks/MountTable.h"

#include <gtest/gtest.h>

TEST(MountTable, ParsesMountinfoWithOptionalFieldsAndEscapes) {
    // Lines cover a varying number of optional fields before the "-" separator, the octal escapes
    // \040 and \134 in mount points, and a malformed line that is dropped, leaving four entries.
    const auto mounts = MountTable::parse(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 / /media/alice/My\\040Disk rw,nosuid shared:20 master:3 - vfat /dev/sdb1 rw\n"
        "41 22 0:5 / /proc rw - proc proc rw\n"
        "garbage line\n"
        "42 22 0:40 / /run/media/bob/back\\134slash rw - fuseblk /dev/sdc1 rw\n");
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].fsType, "ext4");
    EXPECT_EQ(mounts[1].id, 40);
    EXPECT_EQ(mounts[1].mountPoint, "/media/alice/My Disk");
    EXPECT_EQ(mounts[1].fsType, "vfat");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    EXPECT_EQ(mounts[3].mountPoint, "/run/media/bob/back\\slash");

    // ext4 and fuseblk on device sources count as storage; proc does not.
    EXPECT_TRUE(MountTable::isStorage(mounts[0]));
    EXPECT_FALSE(MountTable::isStorage(mounts[2]));
    EXPECT_TRUE(MountTable::isStorage(mounts[3]));
}

TEST(MountTable, RemovableMediaFolders) {
    // Only a path with a name below /media, /run/media or /mnt counts. "/media/" alone and the
    // prefix "/mediafiles" do not.
    const std::pair<const char*, bool> cases[] = {
        {"/media/alice/USB", true},
        {"/run/media/bob/SD", true},
        {"/mnt/backup", true},
        {"/media/", false},
        {"/", false},
        {"/home", false},
        {"/mediafiles/x", false},
    };
    for (const auto& [mountPoint, removable] : cases) {
        EXPECT_EQ(MountTable::isRemovableMediaMount(mountPoint), removable) << mountPoint;
    }
}
