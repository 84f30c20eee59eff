#pragma once

#include "shredder/ShredItem.h"

#include <string>
#include <vector>

// Turns one chosen path into the items the shredding engine erases, in erase order: a
// folder's entries depth first, each sub-folder right after its own entries, the folder
// last. The walk goes by descriptors from the chosen item down and records, for every item,
// the folder it was found in and the item itself, so the erase can tell when something was
// swapped meanwhile. A link is an item of its own and never followed, however its path is
// written ("L/" included); another mount is never entered, and a folder that cannot be read
// to its end carries the reason, so it fails instead of counting as empty. Qt-free, so the
// screen and the command-line tool erase the same items.
class ShredExpansion {
public:
    struct Choice {
        std::string path;
        std::string refusal; // why nothing of it is erased; empty when items were listed
        std::vector<ShredItem> items;
    };

    static Choice choose(const std::string& path);

    // The chosen path as the items name it: absolute, without "." or ".." and without a
    // trailing slash, so that a link written "L/" is still the link.
    static std::string normalised(const std::string& path);

private:
    // Appends the entries of the open folder in erase order, then the folder itself.
    static void eumeAllArrWithFileObj(int folderFd, ShredItem folder, std::vector<ShredItem>& arr);
};
