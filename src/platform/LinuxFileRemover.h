#pragma once

#include "platform/FileRemover.h"

// Deletes relative to folder descriptors, so a symbolic link anywhere in the item is removed
// itself and never followed, and stays on the item's own file system (a file system mounted
// below the item makes the delete fail rather than empty it). Owned read-only folders inside
// the item are opened up for the delete, as the user could do by hand.
class LinuxFileRemover : public FileRemover {
public:
    static LinuxFileRemover& shared();

    bool isDeletable(const std::filesystem::path& path) override;
    bool makeDeletable(const std::filesystem::path& path, std::string& error) override;
    bool remove(const std::filesystem::path& path, std::string& error) override;
};
