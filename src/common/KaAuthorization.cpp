/*
 * Wraps one RemovalRights in a process-wide instance guarded by a mutex, so any thread can remove
 * paths, or take and release administrator rights, through the same state.
 */
#include "common/KaAuthorization.h"

#include "platform/PlatformServices.h"

namespace {

// These are positional, so their order follows the fields of RemovalRights::Messages.
const RemovalRights::Messages kMessages = {
    "Error Creating Initial Authorization: %d",
    "Copy Rights failed: %d",
    "Creat Ret failed: %d",
    "Free Rights failed: %d",
    "Set deletable attributed failed: %s",
};

} // namespace

KaAuthorization& KaAuthorization::shareKaAuthorization() {
    // Built on the first call from the current platform's file remover; initialising the
    // function-local static is thread-safe.
    static KaAuthorization instance(*PlatformServices::current().fileRemover);
    return instance;
}

KaAuthorization::KaAuthorization(FileRemover& remover) : m_rights(kMessages, remover) {}

RemovalResult KaAuthorization::removePath(const std::filesystem::path& path,
                                          const RemovalExpectation& expect) {
    // Every member takes m_mutex, so removals and rights changes on the shared instance never
    // overlap.
    std::lock_guard lock(m_mutex);
    return m_rights.removeEitherWay(path, expect);
}

bool KaAuthorization::synFastRemovePath(const std::filesystem::path& path) {
    return removePath(path).removed;
}

bool KaAuthorization::allocAuthorization() {
    std::lock_guard lock(m_mutex);
    return m_rights.allocAuthorization();
}

bool KaAuthorization::freeAuthorization() {
    std::lock_guard lock(m_mutex);
    return m_rights.freeAuthorization();
}

bool KaAuthorization::isValidAuth() const {
    std::lock_guard lock(m_mutex);
    return m_rights.isValidAuth();
}
