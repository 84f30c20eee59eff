#pragma once

// The kernel's own views (/proc, /sys, cgroups, ...). Their files hold no data on a disk and
// some report absurd lengths (/proc/kcore claims most of the address space), so walks that
// add up sizes do not enter them.
class KernelFileSystem {
public:
    // Whether the open folder lies on one of them.
    static bool holds(int folderFd);
};
