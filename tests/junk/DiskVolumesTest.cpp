/*
 * Builds a system root whose proc/self/mountinfo lists five mounts, then checks what DiskVolumes
 * reports. The root comes first as the default volume, which cannot be ejected. The media mount
 * comes next, with its folder name, its mount id as reference number, and a size. A mount point
 * with no folder fails statfs, is logged and dropped, and /proc is left out.
 */
#include "junk/DiskVolumes.h"

#include "support/LogCapture.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

TEST(DiskVolumes, ListsStorageMountsBelowTheSystemRoot) {
    TempTree tree;
    tree.mkdir("sysroot/media/alice/USB");
    tree.mkdir("sysroot/home");
    // Each mountinfo line gives the mount id, parent id, device, root, mount point, options, the -
    // separator, the filesystem type and the source.
    tree.write("sysroot/proc/self/mountinfo",
               "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
               "23 22 0:5 / /proc rw - proc proc rw\n"
               "40 22 8:17 / /media/alice/USB rw - vfat /dev/sdb1 rw\n"
               "41 22 8:18 / /media/alice/Gone rw - vfat /dev/sdb2 rw\n"
               "42 22 8:1 /home /home rw - ext4 /dev/sda1 rw\n");
    LogCapture log;
    const auto volumes = DiskVolumes().volumes();
    EXPECT_TRUE(log.contains("statfs failed returned 2\n"));
    ASSERT_EQ(volumes.size(), 3u); // Gone cannot be measured; /proc holds no files
    EXPECT_TRUE(volumes[0].bIsDefaultVol);
    EXPECT_EQ(volumes[0].volRootDir, tree.sysroot().string());
    EXPECT_FALSE(volumes[0].bCanEject);
    EXPECT_EQ(volumes[1].volRootDir, (tree.sysroot() / "media/alice/USB").string());
    EXPECT_EQ(volumes[1].volumeName, "USB");
    EXPECT_EQ(volumes[1].volRefNumber, 40);
    EXPECT_TRUE(volumes[1].bCanEject);
    EXPECT_GT(volumes[1].nTotalSize, 0u);
    EXPECT_EQ(volumes[1].totalSpace.empty(), false);
}
