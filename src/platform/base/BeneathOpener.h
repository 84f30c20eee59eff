#pragma once

// Opens an entry of an open folder without following a link, leaving the folder's mount or
// climbing out of it (openat2 where the kernel has it, else O_NOFOLLOW alone), so that what
// a walk reaches is what lies below the folder it holds.
class BeneathOpener {
public:
    // A descriptor (close-on-exec, never a controlling terminal), or -1 with errno.
    static int open(int folderFd, const char* name, int flags);
};
