#pragma once

#include "platform/removal/FileRemover.h"

#include <filesystem>

class PrivilegedRemoval;

// Removes one junk item for the clean: through the removal handle (as the user, else with
// administrator rights), and for a Trash entry also its description.
class FastCleanFileNode {
public:
    explicit FastCleanFileNode(PrivilegedRemoval& authorization) : m_authorization(authorization) {}

    // Removes the item while it is still what the scan found.
    RemovalResult removeFile(const std::filesystem::path& path, const RemovalExpectation& found);

private:
    PrivilegedRemoval& m_authorization;
};
