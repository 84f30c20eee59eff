/*
 * Turns JunkCatalogue's roots and Trash folders into path strings appended to the caller's vector,
 * and checks a text against the desktop-file IDs of running applications.
 */
#include "junk/JunkFolderLists.h"

#include "junk/JunkCatalogue.h"
#include "platform/apps/RunningApplications.h"

#include <algorithm>

void JunkFolderLists::folderPath(std::int64_t category, std::vector<std::string>& array) {
    // A category outside 0 to 4 gets no roots, so nothing is appended.
    for (const auto& root : JunkCatalogue::roots(static_cast<int>(category))) {
        array.push_back(root.folder.string());
    }
}

void JunkFolderLists::trashPaths(std::vector<std::string>& array) {
    for (const auto& folder : JunkCatalogue::trashFolders()) {
        array.push_back(folder.string());
    }
}

bool JunkFolderLists::isBelongRunningApp(const std::string& text) {
    const auto ids = RunningApplications::desktopIds();
    return std::find(ids.begin(), ids.end(), text) != ids.end();
}
