/*
 * Decides which of eject, rename and format the disk screen offers for a node, and which
 * identities an eject acts on. Eject follows the node's own flag. Rename and format go only to
 * volumes on removable-media mounts whose file system is not NTFS, and format also leaves out the
 * startup volume and disk images.
 */
#include "disk/DiskOfferRules.h"

#include "common/Log.h"
#include "platform/disks/MountTable.h"

namespace {

// Matches the name in either case anywhere in the type, and the type fuseblk as a whole.
bool isNtfs(const std::string& fsType) {
    return fsType.find("ntfs") != std::string::npos || fsType.find("NTFS") != std::string::npos ||
           fsType == "fuseblk";
}

} // namespace

DiskOfferRules::Offers DiskOfferRules::offers(const DiskAndVolume& node) {
    Offers offers;
    offers.eject = node.bCanEject;
    // Rename and format are for user-mounted volumes, as desktops mount removable media.
    if (node.isDisk || !MountTable::isRemovableMediaMount(node.diskMount)) {
        return offers;
    }
    Log::write("Result:%i Volume: %s, Removable:%i, W:%i, Unmountable:%i, Desc:%s, type:%s", 1,
               node.volumeName.c_str(), node.bCanEject ? 1 : 0, node.isWritable ? 1 : 0,
               node.bCanEject ? 1 : 0, node.diskEx.c_str(), node.m_identity.fsType.c_str());
    if (isNtfs(node.m_identity.fsType)) {
        return offers;
    }
    offers.rename = true;
    offers.format = !isStartupVolume(node) && node.diskType != "Disk Image";
    return offers;
}

bool DiskOfferRules::isStartupVolume(const DiskAndVolume& node) {
    return !node.isDisk && node.diskMount == "/";
}

std::vector<DiskIdentity> DiskOfferRules::ejectTargets(const DiskAndVolume& node) {
    // A node with no listed children is ejected as itself.
    if (node.chrArr.empty()) {
        return {node.m_identity};
    }
    std::vector<DiskIdentity> targets;
    for (const auto& child : node.chrArr) {
        targets.push_back(child->m_identity);
    }
    return targets;
}

bool DiskOfferRules::isIgnoredName(const std::string& name) {
    return name.empty() || name == " ";
}
