#pragma once

#include <filesystem>
#include <functional>

// A Trash keeps, beside each entry of its files/ folder, a description in
// info/NAME.trashinfo and, for folders, a line in the directorysizes cache. Once an entry is
// gone these must go too, or file managers list ghosts and wrong sizes.
class TrashCompanions {
public:
    using Remove = std::function<bool(const std::filesystem::path&)>;

    // True when item lies directly in the files/ folder of a Trash.
    static bool isTrashEntry(const std::filesystem::path& item);
    // Removes the entry's description with remove, and its directorysizes line.
    static void removeFor(const std::filesystem::path& item, const Remove& remove);
};
