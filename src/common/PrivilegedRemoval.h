#pragma once

#include "common/RemovalRights.h"

#include <filesystem>
#include <mutex>

// Deletes items for the Junk Cleaner and the Duplicate File Cleaner: as the user first, and
// only when that fails for want of permission with administrator rights, asked for at most
// once per job. A job that may have obtained rights ends with freeAuthorization(), so a
// later, unrelated removal asks again. Synchronous; call it from a worker thread (it may
// wait for the password prompt). Calls from different threads are taken one at a time.
class PrivilegedRemoval {
public:
    static PrivilegedRemoval& sharePrivilegedRemoval();

    explicit PrivilegedRemoval(FileRemover& remover);

    // Removes the item by either route, checking the expectation right before acting.
    RemovalResult removePath(const std::filesystem::path& path,
                             const RemovalExpectation& expect = {});
    // True when the item no longer exists at the end, removed by either route.
    bool synFastRemovePath(const std::filesystem::path& path);
    bool allocAuthorization();
    bool freeAuthorization();
    bool isValidAuth() const;

private:
    mutable std::mutex m_mutex;
    RemovalRights m_rights;
};
