/*
 * Wraps a RemovalRights, with its own log wording, behind one mutex. Each removal and each change
 * to the rights therefore runs alone, even when several threads share the handle.
 */
#include "common/PrivilegedRemoval.h"

namespace {

// These are the log formats in the order of the Messages fields. The last one takes the error text
// of a failed make-deletable step.
const RemovalRights::Messages kMessages = {
    "Error Creating Initial Authorization: %d",
    "Copy Rights failed: %d",
    "Creat Ret failed: %d",
    "Free Rights failed: %d",
    "Set deletable attributed failed: %s",
};

} // namespace

PrivilegedRemoval::PrivilegedRemoval(FileRemover& remover) : m_rights(kMessages, remover) {}

RemovalResult PrivilegedRemoval::removePath(const std::filesystem::path& path,
                                            const RemovalExpectation& expect) {
    // The lock is held for the whole removal, including any password prompt, so other threads wait
    // until it ends.
    std::lock_guard lock(m_mutex);
    return m_rights.removeEitherWay(path, expect);
}

// Passes the default expectation.
bool PrivilegedRemoval::synFastRemovePath(const std::filesystem::path& path) {
    return removePath(path).removed;
}

bool PrivilegedRemoval::allocAuthorization() {
    std::lock_guard lock(m_mutex);
    return m_rights.allocAuthorization();
}

bool PrivilegedRemoval::freeAuthorization() {
    std::lock_guard lock(m_mutex);
    return m_rights.freeAuthorization();
}

bool PrivilegedRemoval::isValidAuth() const {
    std::lock_guard lock(m_mutex);
    return m_rights.isValidAuth();
}
