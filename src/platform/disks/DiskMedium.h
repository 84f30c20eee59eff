#pragma once

#include <optional>
#include <string_view>

// What kind of disk holds a block device, from sysfs below the system root.
class DiskMedium {
public:
    // The disk's rotational flag for a device "MAJOR:MINOR" (a partition answers for its
    // disk); nothing when sysfs does not know the device (virtual file systems, btrfs).
    static std::optional<bool> isRotational(std::string_view device);
};
