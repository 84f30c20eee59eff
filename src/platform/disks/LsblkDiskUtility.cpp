/*
 * Answers the disk utility's queries from a fresh lsblk JSON tree on every call, joined with the
 * mount table and, where lsblk has no figures, statvfs. m_lister gives the raw run, snapshotFrom
 * turns it into the devices array or an error, and list, info and containerList each go over the
 * listed whole disks and their descendants. For every device, details builds the dictionary:
 * drive-level keys (media name, bus, ejectable, serial) come from the whole disk passed beside it,
 * and volume-level keys come from the device itself. Nothing is cached between calls. eject,
 * rename and format hand the identity to a new UDisksClient each time.
 */
#include "platform/disks/LsblkDiskUtility.h"

#include "platform/base/ChildProcess.h"
#include "platform/disks/MountTable.h"
#include "platform/disks/UDisksClient.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sys/statvfs.h>

namespace {

using json = nlohmann::json;

// One lsblk run: the device tree plus, for each device, its whole disk.
struct Snapshot {
    // Starts as an empty array, so a failed run still carries a tree that loops can go over
    // safely.
    json devices = json::array();
    std::string error;
};

// -J asks for JSON, -b for sizes in bytes rather than rounded units, and -O for every column, so
// keys such as tran, rota and fssize are present when lsblk knows them.
ChildProcess::Result runLsblk() {
    return ChildProcess::run({"lsblk", "-J", "-b", "-O"});
}

// The checks run in order: not started, then non-zero status, then an answer that is not an object
// with a blockdevices array.
Snapshot snapshotFrom(const ChildProcess::Result& result) {
    if (!result.started) {
        return {json::array(), "lsblk could not be started; is util-linux installed?"};
    }
    if (result.status != 0) {
        // Only the first line of stderr is kept, to fit one message; with empty stderr the exit
        // status stands in.
        const std::string why = result.err.empty() ? "exit status " + std::to_string(result.status)
                                                   : result.err.substr(0, result.err.find('\n'));
        return {json::array(), "lsblk failed: " + why};
    }
    // With exceptions off, malformed JSON comes back as a discarded value, which is not an object
    // and so falls into the error below.
    json parsed = json::parse(result.out, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("blockdevices") ||
        !parsed["blockdevices"].is_array()) {
        return {json::array(), "lsblk gave an answer that is not a device list"};
    }
    return {std::move(parsed["blockdevices"]), {}};
}

// Missing keys and non-string values (lsblk writes null for unknown columns) give an empty string.
std::string text(const json& device, const char* key) {
    const auto found = device.find(key);
    if (found == device.end() || !found->is_string()) {
        return {};
    }
    std::string value = found->get<std::string>();
    // Model and serial names come padded with blanks.
    const auto first = value.find_first_not_of(' ');
    const auto last = value.find_last_not_of(' ');
    // Only spaces are trimmed: "  Ultra  " becomes "Ultra", and a value of spaces alone becomes
    // empty.
    return first == std::string::npos ? std::string() : value.substr(first, last - first + 1);
}

// The kernel's name, which is also the node under /dev.
std::string kernelName(const json& device) {
    std::string name = text(device, "kname");
    return name.empty() ? text(device, "name") : name;
}

// A missing key counts as false.
bool flag(const json& device, const char* key) {
    const auto found = device.find(key);
    if (found == device.end()) {
        return false;
    }
    if (found->is_boolean()) {
        return found->get<bool>();
    }
    // lsblk before 2.33 wrote flags as "0"/"1".
    return found->is_string() && found->get<std::string>() == "1";
}

// A missing key, a non-integer, or a string that stoll cannot read gives 0; a string such as
// "12abc" gives 12, as stoll stops at the first non-digit.
std::int64_t number(const json& device, const char* key) {
    const auto found = device.find(key);
    if (found == device.end()) {
        return 0;
    }
    if (found->is_number_integer()) {
        return found->get<std::int64_t>();
    }
    if (found->is_string()) {
        try {
            return std::stoll(found->get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

const json& children(const json& device) {
    // A static empty array lets the function return a reference even for devices without children.
    static const json none = json::array();
    const auto found = device.find("children");
    return found != device.end() && found->is_array() ? *found : none;
}

bool isContainer(const std::string& fsType) {
    return fsType == "crypto_LUKS" || fsType == "LVM2_member";
}

bool isDiskType(const std::string& type) {
    return type == "disk" || type == "loop" || type == "rom";
}

// Devices that show as disks: real and image disks with a size. zram swap and empty
// readers hold nothing a user could open.
bool isListedDisk(const json& device) {
    const std::string type = text(device, "type");
    if (!isDiskType(type) || kernelName(device).starts_with("zram")) {
        return false;
    }
    // A non-removable device of size 0 is left out; a removable one is kept whatever its size.
    return number(device, "size") > 0 || flag(device, "rm");
}

// Where the device is mounted; "[SWAP]" and the like are no places.
std::string mountPoint(const json& device) {
    // Both the single mountpoint key and the mountpoints array are gathered, so either form of
    // lsblk output works.
    std::vector<json> points;
    if (const auto found = device.find("mountpoint"); found != device.end()) {
        points.push_back(*found);
    }
    if (const auto found = device.find("mountpoints"); found != device.end() && found->is_array()) {
        points.insert(points.end(), found->begin(), found->end());
    }
    for (const auto& point : points) {
        // Null entries (unmounted) and names such as "[SWAP]" fail this test; the first absolute
        // path wins.
        if (point.is_string() && point.get<std::string>().starts_with('/')) {
            return point.get<std::string>();
        }
    }
    return {};
}

// The file-system type, from lsblk or, when it could not probe the device, from the mount.
std::string fsType(const json& device, const std::vector<MountTable::Mount>& mounts) {
    std::string type = text(device, "fstype");
    const std::string point = mountPoint(device);
    if (type.empty() && !point.empty()) {
        // There is no break, so when several mounts share the point the last one listed decides
        // the type.
        for (const auto& mount : mounts) {
            if (mount.mountPoint == point) {
                type = mount.fsType;
            }
        }
    }
    return type;
}

std::string visibleFsName(const std::string& type, const std::string& version) {
    static const std::map<std::string, std::string> names = {
        {"ext2", "ext2"},
        {"ext3", "ext3"},
        {"ext4", "ext4"},
        {"exfat", "ExFAT"},
        {"ntfs", "NTFS"},
        {"ntfs3", "NTFS"},
        {"btrfs", "Btrfs"},
        {"xfs", "XFS"},
        {"f2fs", "F2FS"},
        {"swap", "Swap"},
        {"iso9660", "ISO 9660"},
        {"udf", "UDF"},
        {"hfsplus", "Mac OS Extended"},
        {"apfs", "APFS"},
        {"crypto_LUKS", "LUKS Encrypted"},
        {"LVM2_member", "LVM Physical Volume"},
        {"BitLocker", "BitLocker Encrypted"},
    };
    // vfat is named after its fsver, so FAT32 becomes "MS-DOS FAT32"; types without a row are
    // shown as lsblk wrote them.
    if (type == "vfat") {
        return version.empty() ? "MS-DOS FAT" : "MS-DOS " + version;
    }
    const auto found = names.find(type);
    return found != names.end() ? found->second : type;
}

std::string busProtocol(const json& disk) {
    // Checked before the transport, so a loop device is always a disk image.
    if (text(disk, "type") == "loop") {
        return "Disk Image";
    }
    static const std::map<std::string, std::string> names = {
        {"usb", "USB"},      {"sata", "SATA"},   {"ata", "ATA"},          {"nvme", "NVMe"},
        {"sas", "SAS"},      {"spi", "SPI"},     {"fc", "Fibre Channel"}, {"fcoe", "FCoE"},
        {"sbp", "FireWire"}, {"iscsi", "iSCSI"}, {"virtio", "VirtIO"},    {"mmc", "SD Card"},
    };
    const auto found = names.find(text(disk, "tran"));
    if (found != names.end()) {
        return found->second;
    }
    // lsblk 2.38 has no name for virtio and MMC; their subsystem chain does.
    const std::string subsystems = text(disk, "subsystems");
    // A substring test on the subsystem chain, so any chain that mentions virtio is taken as
    // VirtIO.
    if (subsystems.find("virtio") != std::string::npos) {
        return "VirtIO";
    }
    if (subsystems.find("mmc") != std::string::npos) {
        return "SD Card";
    }
    return {};
}

bool isExternal(const json& disk) {
    return flag(disk, "rm") || flag(disk, "hotplug") || text(disk, "tran") == "usb";
}

std::string mediaName(const json& disk) {
    std::string model = text(disk, "model");
    // "ATA" and PCI vendor numbers ("0x1af4") name no maker a user knows.
    const std::string vendor = text(disk, "vendor");
    // The vendor is put in front only when it names a maker and the model does not already start
    // with it: vendor V1 and model M2 give "V1 M2".
    if (!model.empty() && !vendor.empty() && vendor != "ATA" && !vendor.starts_with("0x") &&
        !model.starts_with(vendor)) {
        model = vendor + " " + model;
    }
    if (!model.empty()) {
        return model;
    }
    // Virtual and image disks have no model; the kernel name keeps two of them apart.
    return (text(disk, "type") == "loop" ? "Disk Image " : "Disk ") + kernelName(disk);
}

std::string contentOf(const json& device, const std::string& type) {
    // A partition table takes precedence; unknown table types are shown as lsblk names them.
    std::string table = text(device, "pttype");
    if (table == "gpt") {
        return "GUID Partition Table";
    }
    if (table == "dos") {
        return "Master Boot Record";
    }
    if (!table.empty()) {
        return table;
    }
    const std::string partType = text(device, "parttypename");
    // A device without a table shows its partition type name, or else its file-system name.
    return partType.empty() ? visibleFsName(type, text(device, "fsver")) : partType;
}

// What a volume is called: its label, its logical-volume name, where it is mounted, or its
// kind. Empty only for a device whose contents are unknown.
std::string volumeName(const json& device, const std::string& type) {
    // The order is label, then LVM volume name, then mount point, then file-system kind.
    if (std::string label = text(device, "label"); !label.empty()) {
        return label;
    }
    if (text(device, "type") == "lvm") {
        return text(device, "name");
    }
    const std::string point = mountPoint(device);
    if (point == "/") {
        return "Root";
    }
    if (!point.empty()) {
        // The last path part is used, so /media/user/STICK gives "STICK" and /home gives "home".
        return point.substr(point.find_last_of('/') + 1);
    }
    // Containers get no name of their own here; their volumes are named when containerList visits
    // them.
    if (type.empty() || isContainer(type)) {
        return {};
    }
    return visibleFsName(type, text(device, "fsver")) + " Volume";
}

bool honoursOwners(const std::string& type) {
    static const std::string_view withoutOwners[] = {"vfat",    "exfat",   "ntfs", "ntfs3",
                                                     "fuseblk", "iso9660", "udf"};
    // An unknown (empty) type gives false, and so do the listed types; every other known type
    // gives true.
    return !type.empty() && std::find(std::begin(withoutOwners), std::end(withoutOwners), type) ==
                                std::end(withoutOwners);
}

// Size and free space of a file system: lsblk's own statvfs figures, else ours.
struct Space {
    std::int64_t total = 0;
    std::int64_t free = 0;
    std::int64_t used = 0;
    bool known = false;
};

Space fsSpace(const json& device) {
    Space space;
    // lsblk's figures are used only when fssize is an integer; fsavail and fsused then default to
    // 0 if missing.
    if (device.contains("fssize") && device["fssize"].is_number_integer()) {
        space.total = number(device, "fssize");
        space.free = number(device, "fsavail");
        space.used = number(device, "fsused");
        space.known = true;
        return space;
    }
    const std::string point = mountPoint(device);
    struct statvfs figures {};
    // An unmounted device, or one whose mount cannot be queried, leaves known false.
    if (!point.empty() && ::statvfs(point.c_str(), &figures) == 0) {
        // Block counts are in f_frsize units: 1000 blocks of 4096 bytes give a total of 4096000.
        const auto unit = static_cast<std::int64_t>(figures.f_frsize);
        space.total = static_cast<std::int64_t>(figures.f_blocks) * unit;
        space.free = static_cast<std::int64_t>(figures.f_bavail) * unit;
        // Used space counts blocks taken, including those reserved for root, while free counts
        // only what an ordinary user may take; the two need not add up to the total.
        space.used = static_cast<std::int64_t>(figures.f_blocks - figures.f_bfree) * unit;
        space.known = true;
    }
    return space;
}

// The device's keys; disk is its whole disk (itself for a disk).
json details(const json& device, const json& disk, const std::vector<MountTable::Mount>& mounts) {
    const std::string type = fsType(device, mounts);
    // The test compares addresses, which holds because list and walk pass the very same json
    // object as both device and disk.
    const bool isDisk = &device == &disk;
    json info = json::object();
    info["DeviceIdentifier"] = kernelName(device);
    info["DeviceNode"] =
        text(device, "path").empty() ? "/dev/" + kernelName(device) : text(device, "path");
    info["MediaName"] = mediaName(disk);
    if (const std::string bus = busProtocol(disk); !bus.empty()) {
        info["BusProtocol"] = bus;
    }
    // Ejectable and Internal are always opposite: loop devices and removable, hot-plug or USB
    // disks are ejectable.
    info["Ejectable"] = isExternal(disk) || text(disk, "type") == "loop";
    info["Internal"] = !isExternal(disk) && text(disk, "type") != "loop";
    // A disk with no rota key reads as not rotational and is reported as solid state.
    info["SolidState"] = !flag(disk, "rota");
    info["Writable"] = !flag(device, "ro");
    // Any device below a disk that is not a plain partition, such as a crypt or LVM mapping,
    // counts as virtual.
    const bool mapped = !isDisk && text(device, "type") != "part"; // crypt, lvm, ...
    info["VirtualOrPhysical"] = text(disk, "type") == "loop" || mapped ? "Virtual" : "Physical";
    info["Content"] = contentOf(device, type);
    info["DeviceSize"] = number(device, "size");
    info["TotalSize"] = number(device, "size");
    // Starts as the device's raw size with no free space; both are replaced below when the file
    // system's own figures are known.
    info["FreeSpace"] = 0;
    if (std::string serial = text(disk, "serial"); !serial.empty()) {
        info["Serial"] = serial;
    } else if (std::string wwn = text(disk, "wwn"); !wwn.empty()) {
        info["Serial"] = wwn;
    }
    // Volume keys are written only when a file-system type is known, from lsblk or from the mount
    // table.
    if (!type.empty()) {
        info["FilesystemType"] = type;
        info["FilesystemUserVisibleName"] = visibleFsName(type, text(device, "fsver"));
        info["GlobalPermissionsEnabled"] = honoursOwners(type);
        info["VolumeName"] = volumeName(device, type);
        info["VolumeLabel"] = text(device, "label");
        if (std::string uuid = text(device, "uuid"); !uuid.empty()) {
            info["VolumeUUID"] = uuid;
        }
    }
    if (const std::string point = mountPoint(device); !point.empty()) {
        info["MountPoint"] = point;
    }
    if (const Space space = fsSpace(device); space.known) {
        // A file system reports its own size, as df does; DeviceSize keeps the device's.
        info["TotalSize"] = space.total;
        info["FreeSpace"] = space.free;
        info["CapacityInUse"] = space.used;
    }
    return info;
}

// The health of a whole disk as udisks2 reads it. Images and virtual disks have none to read,
// which is worth saying even where the daemon is not running.
std::string smartStatus(const json& disk, const std::string& deviceNode) {
    // A new UDisksClient is made per call; an empty answer means udisks2 had none.
    std::string status = UDisksClient().smartStatus(deviceNode);
    const std::string bus = busProtocol(disk);
    // Only images and VirtIO disks get "Not Supported"; other disks without an answer get an empty
    // status, which info then leaves out.
    if (status.empty() && (bus == "Disk Image" || bus == "VirtIO")) {
        status = "Not Supported";
    }
    return status;
}

// Calls visit(device, disk) for every listed disk and every device below it.
void walk(const json& devices, const std::function<void(const json&, const json&)>& visit) {
    // The recursion passes the same top-level disk to every depth, so a file system inside a crypt
    // mapping inside a partition still reports its drive's keys.
    std::function<void(const json&, const json&)> below = [&](const json& device,
                                                              const json& disk) {
        visit(device, disk);
        for (const auto& child : children(device)) {
            below(child, disk);
        }
    };
    for (const auto& device : devices) {
        // Only top-level listed disks start a walk; everything below them is visited without that
        // filter.
        if (device.is_object() && isListedDisk(device)) {
            below(device, device);
        }
    }
}

// A null dictionary marks failure; callers look at error first.
DiskUtility::Answer failed(std::string error) {
    return {json(), std::move(error)};
}

} // namespace

// The default lister runs the lsblk found on PATH; the other constructor accepts any function that
// returns a run result.
LsblkDiskUtility::LsblkDiskUtility() : m_lister(runLsblk) {}

LsblkDiskUtility::LsblkDiskUtility(Lister lister) : m_lister(std::move(lister)) {}

DiskUtility::Answer LsblkDiskUtility::list() const {
    const Snapshot snapshot = snapshotFrom(m_lister());
    if (!snapshot.error.empty()) {
        return failed(snapshot.error);
    }
    json disks = json::array();
    const auto mounts = MountTable::read();
    for (const auto& device : snapshot.devices) {
        // A device without a kernel name has no identifier to list under, so it is skipped.
        if (!device.is_object() || !isListedDisk(device) || kernelName(device).empty()) {
            continue;
        }
        json partitions = json::array();
        for (const auto& child : children(device)) {
            // Only direct children of type part are partitions; devices further down, such as an
            // opened LUKS mapping, appear only in containerList.
            if (text(child, "type") == "part") {
                partitions.push_back(details(child, device, mounts));
            }
        }
        // A file system on the whole disk is the disk's one volume.
        if (partitions.empty() && !fsType(device, mounts).empty()) {
            partitions.push_back(details(device, device, mounts));
        }
        disks.push_back(
            {{"DeviceIdentifier", kernelName(device)}, {"Partitions", std::move(partitions)}});
    }
    return {json{{"AllDisksAndPartitions", std::move(disks)}}, {}};
}

// Each call runs lsblk again, so the answer reflects the device tree at that moment and not at the
// last list.
DiskUtility::Answer LsblkDiskUtility::info(const std::string& deviceNode) const {
    const Snapshot snapshot = snapshotFrom(m_lister());
    if (!snapshot.error.empty()) {
        return failed(snapshot.error);
    }
    const auto mounts = MountTable::read();
    json found;
    walk(snapshot.devices, [&](const json& device, const json& disk) {
        // The first device whose path, or /dev plus its kernel name, matches wins; the walk goes
        // on but later matches are ignored.
        if (found.is_null() &&
            (text(device, "path") == deviceNode || "/dev/" + kernelName(device) == deviceNode)) {
            found = details(device, disk, mounts);
            // SMART status is asked for only for whole disks, and the key is left out when it
            // comes back empty.
            if (&device == &disk) {
                if (std::string smart = smartStatus(disk, found["DeviceNode"]); !smart.empty()) {
                    found["SMARTStatus"] = std::move(smart);
                }
            }
        }
    });
    if (found.is_null()) {
        return failed(deviceNode + " is no longer there");
    }
    return {std::move(found), {}};
}

// Every LUKS or LVM member found anywhere under a listed disk becomes one container entry, named
// by the member's kernel name.
DiskUtility::Answer LsblkDiskUtility::containerList() const {
    const Snapshot snapshot = snapshotFrom(m_lister());
    if (!snapshot.error.empty()) {
        return failed(snapshot.error);
    }
    const auto mounts = MountTable::read();
    json containers = json::array();
    walk(snapshot.devices, [&](const json& device, const json& disk) {
        const std::string type = fsType(device, mounts);
        if (!isContainer(type)) {
            return;
        }
        json volumes = json::array();
        // Nested containers and typeless devices (such as a volume mapping without a file system)
        // are looked through, and every device with another type becomes a volume. For example
        // sda2 (LUKS) leads to its mapping (LVM member), then to an ext4 logical volume, which is
        // listed under sda2.
        std::function<void(const json&)> collect = [&](const json& inner) {
            for (const auto& child : children(inner)) {
                const std::string childType = fsType(child, mounts);
                if (isContainer(childType)) {
                    collect(child);
                } else if (!childType.empty()) {
                    json volume = details(child, disk, mounts);
                    // Copies keys under the names the inventory reads for container volumes, with
                    // empty strings and 0 when details did not write them.
                    volume["Name"] = volume.value("VolumeName", "");
                    volume["APFSVolumeUUID"] = volume.value("VolumeUUID", "");
                    volume["CapacityInUse"] = volume.value("CapacityInUse", std::int64_t{0});
                    volumes.push_back(std::move(volume));
                } else {
                    collect(child);
                }
            }
        };
        collect(device);
        containers.push_back({{"DesignatedPhysicalStore", kernelName(device)},
                              {"ContainerType", type == "crypto_LUKS" ? "LUKS" : "LVM"},
                              {"Volumes", std::move(volumes)}});
    });
    return {json{{"Containers", std::move(containers)}}, {}};
}

// Each command uses a fresh udisks2 client and returns its outcome unchanged.
DiskUtility::Outcome LsblkDiskUtility::eject(const DiskIdentity& device) const {
    return UDisksClient().eject(device);
}

DiskUtility::Outcome LsblkDiskUtility::rename(const DiskIdentity& volume,
                                              const std::string& newName) const {
    return UDisksClient().setLabel(volume, newName);
}

DiskUtility::Outcome LsblkDiskUtility::format(const DiskIdentity& volume) const {
    return UDisksClient().format(volume);
}
