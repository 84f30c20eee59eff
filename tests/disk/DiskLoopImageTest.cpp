/*
 * Runs the disk inventory and the udisks2 rename and eject against a real loop device. LoopImage
 * makes a 64 MiB ext4 image in a temporary tree, attaches it to a free loop device and detaches it
 * when destroyed. The test skips unless it runs as root with loop control, udisksd installed and
 * started on a private bus, and the image's file system visible. Before each change it checks the
 * loop node still holds this image.
 */
#include "support/PrivateBus.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"
#include "system/DiskAndVolumeInfo.h"
#include "system/DiskInventoryReader.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr const char* kUdisksd = "/usr/libexec/udisks2/udisksd";

// A 64 MiB ext4 image of the test's own, attached to a free loop device while it lives.
class LoopImage {
public:
    // The && chain sets m_node only if truncate, mkfs.ext4 and losetup all succeed and losetup
    // printed a /dev/loop path; only the first output line is kept.
    explicit LoopImage(TempTree& tree) : m_image((tree.root() / "disk.img").string()) {
        const auto made = ShellCommand::run(
            "truncate -s 64M " + ShellCommand::quoted(m_image) + " && mkfs.ext4 -q -L IMAGE " +
            ShellCommand::quoted(m_image) + " && losetup -f --show " +
            ShellCommand::quoted(m_image) + " 2>/dev/null");
        if (made.status == 0 && made.out.starts_with("/dev/loop")) {
            m_node = made.out.substr(0, made.out.find('\n'));
        }
    }
    // Detaches only while the node still backs onto this image, so a device now used by something
    // else is left alone.
    ~LoopImage() {
        if (isOurs()) {
            ShellCommand::run("losetup -d " + ShellCommand::quoted(m_node));
        }
    }
    LoopImage(const LoopImage&) = delete;
    LoopImage& operator=(const LoopImage&) = delete;

    const std::string& node() const { return m_node; }
    // Drops the leading "/dev/" to give the id the inventory reports, e.g. /dev/loop3 gives loop3.
    std::string identifier() const { return m_node.substr(5); }
    // Whether the node still holds this image: checked before anything acts on it.
    bool isOurs() const {
        if (m_node.empty()) {
            return false;
        }
        const auto backing =
            ShellCommand::run("losetup -n -O BACK-FILE " + ShellCommand::quoted(m_node));
        // Compares the first output line with the image as filesystem paths rather than raw
        // strings.
        return backing.status == 0 &&
               std::filesystem::path(backing.out.substr(0, backing.out.find('\n'))) ==
                   std::filesystem::path(m_image);
    }

private:
    std::string m_image;
    std::string m_node;
};

// Returns the first listed disk whose diskId matches, or null.
std::shared_ptr<DiskAndVolume> findDisk(const DiskNodes& disks, const std::string& id) {
    for (const auto& disk : disks) {
        if (disk->diskId == id) {
            return disk;
        }
    }
    return nullptr;
}

} // namespace

TEST(DiskLoopImage, ARealImageIsListedAndRenamedAndEjectedThroughUdisks) {
    if (::geteuid() != 0 || !std::filesystem::exists("/dev/loop-control")) {
        GTEST_SKIP() << "loop devices need root and /dev/loop-control";
    }
    TempTree tree;
    LoopImage image(tree);
    if (!image.isOurs()) {
        GTEST_SKIP() << "no free loop device could be attached to a test image";
    }
    DiskInventoryReader scanner(DiskInventoryReader::Consumer::DiskManager);
    ASSERT_TRUE(scanner.getVolume()) << scanner.error();
    const auto disk = findDisk(scanner.allValue(), image.identifier());
    ASSERT_NE(disk, nullptr) << image.node() << " is not listed";
    EXPECT_EQ(disk->diskType, "Disk Image");
    EXPECT_TRUE(disk->bCanEject);
    EXPECT_EQ(disk->nTotalSize, 64u * 1024 * 1024);

    if (!std::filesystem::exists(kUdisksd)) {
        GTEST_SKIP() << "udisksd is not installed: the real rename and eject of a loop image "
                        "need udisks2 (and udev, which tells it about the image)";
    }
    PrivateBus bus(tree);
    if (!bus.running() ||
        !bus.startService(std::string(kUdisksd) + " --no-debug", "org.freedesktop.UDisks2")) {
        GTEST_SKIP() << "udisksd could not start on a private bus";
    }
    if (disk->chrArr.empty()) {
        GTEST_SKIP() << "without udev the image's file system is unknown to lsblk and udisks";
    }
    const DiskIdentity volume = disk->chrArr.front()->m_identity;
    // Checked again right before acting, so rename and eject never touch a loop node that now
    // holds another file.
    ASSERT_TRUE(image.isOurs());
    const auto renamed = DiskAndVolumeInfo::renameDiskWithGuid(volume, "RENAMED");
    ASSERT_TRUE(renamed.succeeded) << renamed.message;
    EXPECT_EQ(
        ShellCommand::run("blkid -p -s LABEL -o value " + ShellCommand::quoted(image.node())).out,
        "RENAMED\n");

    ASSERT_TRUE(image.isOurs());
    const auto ejected = DiskAndVolumeInfo::ejcDiskWithGuid(disk->m_identity);
    ASSERT_TRUE(ejected.succeeded) << ejected.message;
    // After the eject the node no longer backs onto the image, so isOurs turns false and the
    // destructor does nothing.
    EXPECT_FALSE(image.isOurs()) << "the image is still attached";
}
