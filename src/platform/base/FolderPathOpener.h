#pragma once

#include <string>

// Opens a folder by its path as open(2) does, the folders on the way followed, also when the
// path is longer than the kernel takes in one call (an item deep in a tree): it then goes in
// steps, each relative to the folder the last one opened.
class FolderPathOpener {
public:
    // A read-only folder descriptor (close-on-exec), or -1 with errno.
    static int open(const std::string& path);
};
