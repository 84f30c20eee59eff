#pragma once

#include <filesystem>
#include <string>

// The ordinary, unprivileged delete: an item with everything in it, as the user. Tests swap
// in a remover that fails, to reach the privileged route even when they run as root.
class FileRemover {
public:
    virtual ~FileRemover() = default;

    // True when the user may delete the item: its folder is writable and searchable, and a
    // folder item can itself be read, written and searched.
    virtual bool isDeletable(const std::filesystem::path& path) = 0;
    // Gives the owner full rights on a folder item (a file's own mode does not matter for its
    // deletion); false (with the reason) when that fails.
    virtual bool makeDeletable(const std::filesystem::path& path, std::string& error) = 0;
    // Deletes the item and, for a folder, everything below it; never follows a symbolic
    // link. True when the item is gone (an item that is already gone counts as removed).
    virtual bool remove(const std::filesystem::path& path, std::string& error) = 0;
};
