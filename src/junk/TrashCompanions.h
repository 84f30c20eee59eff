#pragma once

#include <filesystem>

// A Trash keeps, beside each entry of its files/ folder, a description in
// info/NAME.trashinfo and, for folders, a line in the directorysizes cache. Once an entry is
// gone these must go too, or file managers list ghosts and wrong sizes.
class TrashCompanions {
public:
    // True when item lies, by its path, directly in the files/ folder of a Trash.
    static bool isTrashEntry(const std::filesystem::path& item);
    // Removes the entry's description and its directorysizes line. Everything happens
    // relative to the Trash folder, opened without following a link and used only when it is
    // a real folder of the user's; no link is followed and no fixed temporary name is used.
    static void removeFor(const std::filesystem::path& item);
};
