#pragma once

#include "platform/disks/MountTable.h"

#include <functional>
#include <stop_token>
#include <string>

// Reports file systems being mounted and unmounted: the kernel marks /proc/self/mountinfo
// (below the system root) when the table changes, and the table is read again then, and
// every couple of seconds in case a mark was missed.
class MountWatcher {
public:
    struct Change {
        bool mounted = false; // false: unmounted
        std::string mountPoint;
        std::string source; // the device, "/dev/sdb1"
    };

    // Blocks, calling onChange on this thread for each change since known (the table as the
    // caller read it), until stop is requested.
    static void watch(const std::stop_token& stop, std::vector<MountTable::Mount> known,
                      const std::function<void(const Change&)>& onChange);
};
