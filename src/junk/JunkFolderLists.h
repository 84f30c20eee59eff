#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The Junk Cleaner's folder lists as plain strings, for callers that keep paths as text.
class JunkFolderLists {
public:
    // Appends the folders of a Junk Cleaner category (0 to 4) whose entries are junk items.
    static void folderPath(std::int64_t category, std::vector<std::string>& array);
    // Appends the Trash folders: each removable volume's own, and the home Trash once.
    static void trashPaths(std::vector<std::string>& array);
    // True when text is the desktop-file ID of a running application.
    static bool isBelongRunningApp(const std::string& text);
};
