/*
 * Builds the two-level disk tree from the disk utility's JSON answers. getVolume lists the disks
 * and asks for details of each disk and partition, one blocking call at a time. It filters them
 * with isListed and the size rule, then turns them into nodes through diskNode and partitionNode.
 * A partition without a volume name is resolved through the container list by getDiskInfoWithM.
 * The json helpers answer empty text, false or 0 for any missing or mistyped key, so a sparse
 * answer gives empty fields instead of throwing. mainVolume chooses between a scan and the older
 * legacyMainVolume walk.
 */
#include "system/DiskInventoryReader.h"

#include "common/CommUti.h"
#include "system/DiskAndVolumeInfo.h"

#include <algorithm>

namespace {

using json = nlohmann::json;

// Partitions below this size are system and recovery partitions unless removable.
constexpr std::int64_t kSmallestListed = 10737418239;

std::string text(const json& info, const char* key) {
    const auto found = info.is_object() ? info.find(key) : info.end();
    return found != info.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool flag(const json& info, const char* key) {
    const auto found = info.is_object() ? info.find(key) : info.end();
    return found != info.end() && found->is_boolean() && found->get<bool>();
}

std::int64_t number(const json& info, const char* key) {
    const auto found = info.is_object() ? info.find(key) : info.end();
    return found != info.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}

const json& array(const json& info, const char* key) {
    static const json none = json::array();
    const auto found = info.is_object() ? info.find(key) : info.end();
    return found != info.end() && found->is_array() ? *found : none;
}

// Negative sizes, and the 0 that number() gives for a missing key, both become 0 bytes.
std::uint64_t bytes(std::int64_t value) {
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}

// Keeps the numeric sizes and their display strings in step.
void setSizes(DiskAndVolume& node, std::uint64_t total, std::uint64_t free) {
    node.nTotalSize = total;
    node.nFreeSize = free;
    node.totalSpace = CommUti::convertVolSpace(total);
    node.freeSpace = CommUti::convertVolSpace(free);
}

// The keys disks and partition volumes share.
void fillCommon(DiskAndVolume& node, const json& info) {
    node.diskType = text(info, "BusProtocol");
    node.bCanEject = flag(info, "Ejectable");
    node.diskId = text(info, "DeviceIdentifier");
    node.diskMediaName = text(info, "MediaName");
    node.diskSMARTStatus = text(info, "SMARTStatus");
    node.diskContent = text(info, "Content");
    node.isInter = flag(info, "Internal");
    node.isSolidState = flag(info, "SolidState");
    node.volRootDir = text(info, "DeviceNode");
    node.isWritable = flag(info, "Writable");
    node.vORpStr = text(info, "VirtualOrPhysical");
    node.m_identity.identifier = node.diskId;
    node.m_identity.deviceNode = node.volRootDir;
    node.m_identity.serial = text(info, "Serial");
    node.m_identity.bytes = bytes(number(info, "DeviceSize"));
}

// Integer percentage, truncated. Example: part 30 and whole 120 give 3000 / 120 = 25, and 1 of 3
// gives 33. A zero whole or a negative share answers 0.
std::uint64_t percentOf(std::int64_t part, std::int64_t whole) {
    if (whole == 0) {
        return 0;
    }
    const std::int64_t share = part * 100 / whole;
    return share < 0 ? 0 : static_cast<std::uint64_t>(share);
}

} // namespace

std::shared_ptr<DiskAndVolume> DiskInventoryReader::diskNode(const json& info) {
    auto node = std::make_shared<DiskAndVolume>();
    fillCommon(*node, info);
    // A disk is as large as its device, even when it holds a file system directly.
    const std::int64_t total =
        info.contains("DeviceSize") ? number(info, "DeviceSize") : number(info, "TotalSize");
    setSizes(*node, bytes(total), bytes(number(info, "FreeSpace")));
    node->volumeName = node->diskMediaName;
    node->isDisk = true;
    return node;
}

std::shared_ptr<DiskAndVolume> DiskInventoryReader::partitionNode(const json& info) {
    auto node = std::make_shared<DiskAndVolume>();
    fillCommon(*node, info);
    setSizes(*node, bytes(number(info, "TotalSize")), bytes(number(info, "FreeSpace")));
    // Example without CapacityInUse: a TotalSize of 500 and a FreeSpace of 200 give 300 used. A
    // negative difference is clamped to 0 by bytes().
    node->nUsedSize = info.contains("CapacityInUse")
                          ? bytes(number(info, "CapacityInUse"))
                          : bytes(number(info, "TotalSize") - number(info, "FreeSpace"));
    node->diskMount = text(info, "MountPoint");
    node->honoursOwners = flag(info, "GlobalPermissionsEnabled");
    node->diskEx = text(info, "FilesystemUserVisibleName");
    node->volumeName = text(info, "VolumeName");
    node->diskUUID = text(info, "VolumeUUID");
    node->m_identity.volumeUUID = node->diskUUID;
    node->m_identity.fsType = text(info, "FilesystemType");
    node->m_identity.label = text(info, "VolumeLabel");
    return node;
}

// The Dashboard keeps any disk with a media name. The Disk Manager always keeps ejectable disks.
// Any other disk needs a media name, and must not match a disk already kept in m_allValue by
// volumeName (which diskNode sets to the media name) together with a non-empty serial. The outcome
// therefore depends on the order in which disks are scanned.
bool DiskInventoryReader::isListed(const json& info) const {
    const std::string media = text(info, "MediaName");
    if (m_consumer == Consumer::Dashboard) {
        return !media.empty();
    }
    if (flag(info, "Ejectable")) {
        return true;
    }
    // The same disk seen twice (multipath) shows once; two disks of one model both show.
    const std::string serial = text(info, "Serial");
    const bool seen = std::any_of(m_allValue.begin(), m_allValue.end(), [&](const auto& listed) {
        return listed->volumeName == media && !serial.empty() &&
               listed->m_identity.serial == serial;
    });
    return !media.empty() && !seen;
}

// State is cleared before the list is requested, so a failed listing leaves an empty tree and no
// selection behind.
bool DiskInventoryReader::getVolume(const std::stop_token& stop) {
    m_allValue.clear();
    m_selected.reset();
    m_error.clear();
    const auto list = DiskAndVolumeInfo::getAllDiskAndVolumes();
    if (!list.error.empty()) {
        m_error = list.error;
        return false;
    }
    const json& entries = array(list.dictionary, "AllDisksAndPartitions");
    // A stop is only seen between disks. The call still answers true, with the disks scanned so
    // far.
    for (std::size_t i = 0; i < entries.size() && !stop.stop_requested(); ++i) {
        const json& entry = entries[i];
        const auto disk = DiskAndVolumeInfo::getDiskInfo("/dev/" + text(entry, "DeviceIdentifier"));
        if (!isListed(disk.dictionary)) {
            continue;
        }
        auto node = diskNode(disk.dictionary);
        const json& partitions = array(entry, "Partitions");
        // Counts every partition in the list, including those skipped below. It is not the number
        // of children kept.
        node->chrCount = static_cast<std::int32_t>(partitions.size());
        // Selection happens only when the first entry passed isListed. Otherwise m_selected stays
        // null.
        if (m_consumer == Consumer::DiskManager && i == 0) {
            m_selected = node;
        }
        for (const auto& partition : partitions) {
            const auto info =
                DiskAndVolumeInfo::getDiskInfo("/dev/" + text(partition, "DeviceIdentifier"));
            const json& details = info.dictionary;
            // A partition with a missing TotalSize reads as 0. So unless it is ejectable, it is
            // dropped like any small one.
            if (number(details, "TotalSize") <= kSmallestListed && !flag(details, "Ejectable")) {
                continue;
            }
            // A volume name means the partition holds a file system itself. Without one, its
            // volume is looked up in a container stored on it.
            if (!text(details, "VolumeName").empty()) {
                node->chrArr.push_back(partitionNode(details));
            } else {
                getDiskInfoWithM(text(details, "DeviceIdentifier"), *node);
            }
        }
        m_allValue.push_back(std::move(node));
    }
    return true;
}

// Fetches the whole container list again for each partition it resolves. The loop does not stop at
// a match, so each container designating partitionId adds its first volume.
void DiskInventoryReader::getDiskInfoWithM(const std::string& partitionId,
                                           DiskAndVolume& parent) const {
    const auto answer = DiskAndVolumeInfo::apfsList();
    for (const auto& container : array(answer.dictionary, "Containers")) {
        const json& volumes = array(container, "Volumes");
        if (text(container, "DesignatedPhysicalStore") != partitionId || volumes.empty()) {
            continue;
        }
        const json& first = volumes.front();
        // The inner volume has its own size and mount point; only the connection and the
        // location come from the disk.
        auto node = partitionNode(first);
        node->volumeName = text(first, "Name");
        node->diskUUID = text(first, "APFSVolumeUUID");
        node->m_identity.volumeUUID = node->diskUUID;
        const std::int64_t total = number(first, "TotalSize");
        // Free space is derived from what the container reports in use. Example: TotalSize 100 and
        // CapacityInUse 40 give 60 free.
        setSizes(*node, bytes(total), bytes(total - number(first, "CapacityInUse")));
        node->diskType = text(container, "ContainerType");
        node->bCanEject = false;
        node->isInter = parent.isInter;
        parent.chrArr.push_back(std::move(node));
    }
}

// Free and total are parsed back from their display strings, so the percentage only has the
// precision those strings kept. The figure is the free share, not the used one.
std::optional<DiskInventoryReader::MainVolume>
DiskInventoryReader::mainVolumeFromScan(const DiskNodes& disks) {
    for (const auto& disk : disks) {
        if (disk->chrArr.empty()) {
            continue;
        }
        const auto& child = *disk->chrArr.front();
        const auto free = static_cast<std::int64_t>(CommUti::volSpaceFromString(child.freeSpace));
        const auto total = static_cast<std::int64_t>(CommUti::volSpaceFromString(child.totalSpace));
        return MainVolume{child.volumeName, child.totalSpace, child.freeSpace + " Free",
                          static_cast<std::int64_t>(percentOf(free, total))};
    }
    return std::nullopt;
}

// Only partitions that carry a MountPoint key are delivered. The walk ends after the first disk
// that delivered at least one.
void DiskInventoryReader::legacyMainVolume(const std::function<void(const MainVolume&)>& deliver) {
    const auto list = DiskAndVolumeInfo::getAllDiskAndVolumes();
    for (const auto& disk : array(list.dictionary, "AllDisksAndPartitions")) {
        bool delivered = false;
        for (const auto& partition : array(disk, "Partitions")) {
            if (!partition.is_object() || !partition.contains("MountPoint")) {
                continue;
            }
            const auto info =
                DiskAndVolumeInfo::GetMainDiskInfo("/dev/" + text(partition, "DeviceIdentifier"));
            const std::int64_t total = number(info.dictionary, "TotalSize");
            const std::int64_t free = number(info.dictionary, "FreeSpace");
            deliver({text(info.dictionary, "VolumeName"), CommUti::convertVolSpace(bytes(total)),
                     CommUti::convertVolSpace(bytes(free)) + " Free",
                     static_cast<std::int64_t>(percentOf(free, total))});
            delivered = true;
        }
        if (delivered) {
            return;
        }
    }
}

void DiskInventoryReader::mainVolume(const std::function<void(const MainVolume&)>& deliver) {
    // System versions below 1014 take the walk over the raw list. The rest run a full scan.
    if (CommUti::getSystemVersion() < 1014) {
        legacyMainVolume(deliver);
        return;
    }
    // A Dashboard scanner without a stop token blocks until every disk has been asked.
    DiskInventoryReader scanner(Consumer::Dashboard);
    scanner.getVolume();
    if (const auto figures = mainVolumeFromScan(scanner.allValue())) {
        deliver(*figures);
    }
}
