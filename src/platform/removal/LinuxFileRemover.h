#pragma once

#include "platform/removal/FileRemover.h"

// The user's ordinary delete, through the safe tree remover: the item and everything below
// it, never following a link or entering a mount point. The folders above the item may be
// links (a cache folder moved to another disk); when the caller knows the folder the item
// was found in, that folder must still be the one the path leads to. Owned read-only
// folders inside the item are opened up for the delete, as the user could do by hand.
class LinuxFileRemover : public FileRemover {
public:
    static LinuxFileRemover& shared();

    bool isDeletable(const std::filesystem::path& path) override;
    bool makeDeletable(const std::filesystem::path& path, std::string& error) override;
    RemovalResult remove(const std::filesystem::path& path,
                         const RemovalExpectation& expect) override;
};
