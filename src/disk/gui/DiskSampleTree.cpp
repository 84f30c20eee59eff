/*
 * Builds three fixed disks, each with one volume below it, as shared nodes filled only in memory.
 * The helper fills the fields every node shares, taking the device path from the identifier and
 * the size texts from the byte counts. Each disk and volume then gets its own type, mount, file
 * system and flags. The fixed disk's volume is mounted at / and the other two can be ejected, so
 * the screen shows the startup icon for one and the removable icon for the others.
 */
#include "disk/gui/DiskSampleTree.h"

#include "common/CommUti.h"

namespace {

std::shared_ptr<DiskAndVolume> node(const std::string& id, const std::string& name,
                                    std::uint64_t total, std::uint64_t free, bool isDisk) {
    auto made = std::make_shared<DiskAndVolume>();
    made->diskId = id;
    made->volRootDir = "/dev/" + id;
    made->volumeName = name;
    made->nTotalSize = total;
    made->nFreeSize = free;
    // Used is total less free; the disks pass no free space, so their used size is their whole
    // capacity.
    made->nUsedSize = total - free;
    made->totalSpace = CommUti::convertVolSpace(total);
    made->freeSpace = CommUti::convertVolSpace(free);
    made->isDisk = isDisk;
    made->isWritable = true;
    made->vORpStr = "Physical";
    made->m_identity.identifier = id;
    made->m_identity.deviceNode = made->volRootDir;
    return made;
}

} // namespace

DiskNodes DiskSampleTree::disks() {
    auto ssd = node("nvme0n1", "Samsung SSD 970 EVO Plus 1TB", 1000204886016, 0, true);
    ssd->diskType = "NVMe";
    ssd->diskContent = "GUID Partition Table";
    ssd->isInter = true;
    ssd->isSolidState = true;
    ssd->chrCount = 3;
    auto root = node("dm-1", "vgubuntu-root", 979862159360, 512345678848, false);
    // 5 % kept for root: neither used nor free.
    root->nUsedSize = 417654321152;
    root->diskType = "LUKS";
    root->diskMount = "/";
    root->diskEx = "ext4";
    root->isInter = true;
    root->honoursOwners = true;
    root->vORpStr = "Virtual";
    ssd->chrArr.push_back(root);

    auto stick = node("sda", "SanDisk Cruzer Blade", 8004304896, 0, true);
    stick->diskType = "USB";
    stick->diskContent = "Master Boot Record";
    stick->bCanEject = true;
    stick->chrCount = 1;
    auto volume = node("sda1", "STICK", 7995392000, 5995392000, false);
    volume->diskType = "USB";
    volume->diskMount = "/media/user/STICK";
    volume->diskEx = "MS-DOS FAT32";
    volume->diskUUID = "A1B2-C3D4";
    volume->bCanEject = true;
    volume->m_identity.fsType = "vfat";
    stick->chrArr.push_back(volume);

    auto image = node("loop0", "Disk Image loop0", 536870912, 0, true);
    image->diskType = "Disk Image";
    image->bCanEject = true;
    image->vORpStr = "Virtual";
    image->chrCount = 1;
    auto imageVolume = node("loop0", "IMAGE", 520785920, 488370176, false);
    imageVolume->diskType = "Disk Image";
    imageVolume->diskMount = "/media/user/IMAGE";
    imageVolume->diskEx = "ext4";
    imageVolume->bCanEject = true;
    imageVolume->vORpStr = "Virtual";
    imageVolume->m_identity.fsType = "ext4";
    image->chrArr.push_back(imageVolume);
    return {ssd, stick, image};
}
