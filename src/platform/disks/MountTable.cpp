/*
 * Reads the system root's /proc/self/mountinfo into Mount records, finds the mount that holds a
 * path, and classifies mounts as storage or removable media. read feeds the file to parse, which
 * splits each line into fields and unescapes the mount point and source. mountOf first matches the
 * path's mount id from FileIdentity and otherwise falls back to the longest mount point above the
 * path, so a list from read can be reused for many lookups. isStorage and isRemovableMediaMount
 * work on single records and strings and keep no state.
 */
#include "platform/disks/MountTable.h"

#include "platform/base/Domains.h"
#include "platform/base/FileIdentity.h"

#include <fstream>
#include <sstream>

namespace {

// File-system types that hold user data on a block device; any type not listed here, such as tmpfs
// or proc, is not storage.
constexpr std::string_view kStorageTypes[] = {
    "ext2",    "ext3", "ext4",    "xfs",     "btrfs", "vfat", "exfat",    "ntfs", "ntfs3",
    "fuseblk", "f2fs", "hfsplus", "iso9660", "udf",   "jfs",  "reiserfs", "zfs",  "nilfs2",
};

// Splitting on blanks does not break names, as mountinfo writes spaces inside paths as \040.
std::vector<std::string> fields(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace

// Only a backslash followed by three octal digits, the first at most 3, is decoded, so the value
// fits in one byte; any other backslash is kept as it is.
std::string MountTable::unescape(std::string_view field) {
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto digit = [&](std::size_t at, char highest) {
            return at < field.size() && field[at] >= '0' && field[at] <= highest;
        };
        if (field[i] == '\\' && digit(i + 1, '3') && digit(i + 2, '7') && digit(i + 3, '7')) {
            // \040 gives 0*64 + 4*8 + 0 = 32, a space.
            text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                      (field[i + 3] - '0'));
            i += 3;
        } else {
            text += field[i];
        }
    }
    return text;
}

std::vector<MountTable::Mount> MountTable::parse(std::string_view text) {
    std::vector<Mount> mounts;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        const auto words = fields(line);
        // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [optional...] - TYPE SOURCE SUPEROPTIONS
        std::size_t separator = 6;
        // The first six fields are fixed; after them come zero or more optional fields up to the
        // lone "-". For example "36 35 98:0 /mnt1 /mnt2 rw,noatime master:1 - ext3 /dev/root rw"
        // puts the separator at 7.
        while (separator < words.size() && words[separator] != "-") {
            ++separator;
        }
        // A line with too few fields, or without a "-" followed by both a type and a source, is
        // skipped rather than read in part.
        if (words.size() < 6 || separator + 2 >= words.size()) {
            continue;
        }
        Mount mount;
        // atoi gives 0 for a field that is not a number.
        mount.id = std::atoi(words[0].c_str());
        mount.mountPoint = unescape(words[4]);
        mount.fsType = words[separator + 1];
        mount.source = unescape(words[separator + 2]);
        mount.device = words[2];
        mount.options = words[5];
        // Super options are optional here, so a line that ends at the source still gives a mount.
        mount.superOptions = separator + 3 < words.size() ? words[separator + 3] : std::string();
        mounts.push_back(std::move(mount));
    }
    return mounts;
}

std::vector<MountTable::Mount> MountTable::read() {
    // A file that cannot be opened gives an empty text and so an empty list.
    std::ifstream in(Domains::system("/proc/self/mountinfo"));
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::optional<MountTable::Mount> MountTable::mountOf(const std::vector<Mount>& mounts,
                                                     const std::string& path) {
    const auto identity = FileIdentity::ofPath(path);
    if (identity) {
        for (const Mount& mount : mounts) {
            // A mount id from the path's own identity is exact, even when one mount hides another
            // at the same point.
            if (static_cast<std::uint64_t>(mount.id) == identity->mountId) {
                return mount;
            }
        }
    }
    std::optional<Mount> found;
    for (const Mount& mount : mounts) {
        const std::string& point = mount.mountPoint;
        // The '/' test after the prefix keeps /mnt/database from counting as below /mnt/data.
        const bool above =
            point == "/" || path == point || (path.starts_with(point) && path[point.size()] == '/');
        // The longest point wins, and with >= a later entry of the same length wins; for
        // /mnt/data/x, with /, /mnt and /mnt/data listed, /mnt/data is chosen.
        if (above && (!found || point.size() >= found->mountPoint.size())) {
            found = mount;
        }
    }
    return found;
}

bool MountTable::isStorage(const Mount& mount) {
    for (const auto type : kStorageTypes) {
        if (mount.fsType == type) {
            return true;
        }
    }
    return false;
}

bool MountTable::isRemovableMediaMount(std::string_view mountPoint) {
    for (const std::string_view folder : {"/media/", "/run/media/", "/mnt/"}) {
        // Something must follow the folder: /media/usb counts, while /media/ itself and /mnt
        // without a slash do not.
        if (mountPoint.starts_with(folder) && mountPoint.size() > folder.size()) {
            return true;
        }
    }
    return false;
}
