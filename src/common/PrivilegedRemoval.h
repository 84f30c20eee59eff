#pragma once

#include "common/RemovalRights.h"

#include <filesystem>
#include <mutex>

// The removal handle: the program's entry point builds one and hands it to every module that
// deletes. Deletes items as the user first, and only when that fails for want of permission
// with administrator rights, asked for at most once per job. A job that may have obtained rights
// ends with freeAuthorization(), so a later, unrelated removal asks again. Synchronous; call it
// from a worker thread (it may wait for the password prompt). Calls from different threads are
// taken one at a time.
class PrivilegedRemoval {
public:
    explicit PrivilegedRemoval(FileRemover& remover);

    // The safe remover itself, for engines that remove only as the user.
    FileRemover& fileRemover() const { return m_rights.remover(); }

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
