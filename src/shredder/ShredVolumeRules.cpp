/*
 * Works out, from the mount table, what the volumes of chosen paths mean for erasing. For each
 * mount it builds a bit set of reasons why overwriting in place may miss old copies, and it turns
 * that set into one warning sentence. It also says whether a volume is NTFS. warningFor reads the
 * mount table once and ORs together the reasons of every path's mount, so a single line covers all
 * items. isOnNtfs reads the table afresh on each call.
 */
#include "shredder/ShredVolumeRules.h"

#include "platform/base/Domains.h"
#include "platform/disks/DiskMedium.h"

#include <fstream>

namespace {

// Matches a whole comma-separated option, never a substring. Wrapping both strings in commas lets
// "data=journal" match at the start, middle or end of "rw,data=journal", but not match
// "data=journalled".
bool hasOption(const std::string& options, const std::string& option) {
    return ("," + options + ",").find("," + option + ",") != std::string::npos;
}

// The file-system type udev recorded for a block device, or empty when it has no record.
std::string udevFsType(const std::string& device) {
    // Opens the udev record of a block device below the system root. A missing file leaves the
    // stream failed, so the loop never runs and the result is empty.
    std::ifstream in(Domains::system("/run/udev/data/b" + device));
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("E:ID_FS_TYPE=")) {
            // 13 is the length of "E:ID_FS_TYPE=", so only the value is returned. The first
            // matching line wins.
            return line.substr(13);
        }
    }
    return {};
}

} // namespace

unsigned ShredVolumeRules::reachOf(const MountTable::Mount& mount, std::optional<bool> rotational) {
    unsigned reach = Reaches;
    if (mount.fsType == "btrfs" || mount.fsType == "zfs") {
        reach |= CopyOnWrite;
    }
    // Only a known false adds SolidState. An empty optional (flag unknown) compares unequal to
    // false, so an unknown disk adds nothing.
    if (rotational == false) {
        reach |= SolidState;
    }
    // The journalling mode may sit in the superblock options or in the mount's own options, so
    // both are checked.
    if (hasOption(mount.superOptions, "data=journal") || hasOption(mount.options, "data=journal")) {
        reach |= DataJournal;
    }
    return reach;
}

std::string ShredVolumeRules::warningFor(const std::vector<std::string>& paths) {
    const auto mounts = MountTable::read();
    unsigned reach = Reaches;
    for (const std::string& path : paths) {
        // A path whose mount cannot be found adds no reason.
        if (const auto mount = MountTable::mountOf(mounts, path)) {
            reach |= reachOf(*mount, DiskMedium::isRotational(mount->device));
        }
    }
    return warningText(reach);
}

std::string ShredVolumeRules::warningText(unsigned reach) {
    std::string where;
    // Each reason that is set appends its phrase, the first after "On " and later ones after " or
    // ". For example, reach 3 gives "On a copy-on-write file system or a solid-state disk".
    const auto add = [&](unsigned kind, const char* text) {
        if ((reach & kind) != 0) {
            where += (where.empty() ? "On " : " or ") + std::string(text);
        }
    };
    add(CopyOnWrite, "a copy-on-write file system");
    add(SolidState, "a solid-state disk");
    add(DataJournal, "a file system that journals data");
    // Reach 0 leaves where empty, so the answer is empty and no warning line is shown.
    return where.empty() ? where : where + ", overwriting may not reach every old copy.";
}

bool ShredVolumeRules::isNtfs(const MountTable::Mount& mount) {
    if (mount.fsType == "ntfs" || mount.fsType == "ntfs3") {
        return true;
    }
    if (mount.fsType != "fuseblk") {
        return false;
    }
    // Without a udev record the FUSE mount is taken for ntfs-3g, by far its main user:
    // refusing an item is the safe mistake.
    const std::string type = udevFsType(mount.device);
    return type.empty() || type == "ntfs";
}

bool ShredVolumeRules::isOnNtfs(const std::string& path) {
    const auto mount = MountTable::mountOf(MountTable::read(), path);
    // A path with no mount found is not taken for NTFS.
    return mount && isNtfs(*mount);
}
