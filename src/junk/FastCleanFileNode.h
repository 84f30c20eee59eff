#pragma once

#include <filesystem>

class KaAuthorization;

// Removes one junk item for the clean: through the shared removal service (as the user,
// else with administrator rights), and for a Trash entry also its description.
class FastCleanFileNode {
public:
    static FastCleanFileNode& shareInstall();
    explicit FastCleanFileNode(KaAuthorization& authorization) : m_authorization(authorization) {}

    // True when the item is gone.
    bool removeFile(const std::filesystem::path& path);

private:
    KaAuthorization& m_authorization;
};
