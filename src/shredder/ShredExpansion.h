#pragma once

#include "shredder/FileObj.h"

#include <string>
#include <vector>

// Turns one chosen path into the items the shredding engine erases, in erase order: a
// folder's entries depth first, each sub-folder right after its own entries, the folder
// last. Links are items of their own and never followed; another mount (another file
// system, or a bind mount of a folder of the same disk) is never entered, and a chosen
// folder that is itself mounted is one item, which then fails. Application bundles stay
// whole. Qt-free, so the screen and the command-line tool erase the same items.
class ShredExpansion {
public:
    struct Choice {
        std::string path;
        std::string refusal; // why nothing of it is erased; empty when items were listed
        std::vector<FileObj> items;
    };

    static Choice choose(const std::string& path);

    // Appends the entries of folder (an absolute path) in erase order, then the folder.
    static void eumeAllArrWithFileObj(const std::string& folder, std::vector<FileObj>& arr);
};
