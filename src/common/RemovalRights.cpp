#include "common/RemovalRights.h"

#include "common/Log.h"

bool RemovalRights::ordinaryRemove(const std::filesystem::path& path) {
    std::string error;
    if (!m_remover.isDeletable(path) && !m_remover.makeDeletable(path, error) &&
        m_messages.deletableFailed != nullptr) {
        Log::write(m_messages.deletableFailed, error.c_str());
    }
    return m_remover.remove(path, error);
}

bool RemovalRights::allocAuthorization() {
    if (m_isValidAuth) {
        return true;
    }
    m_isValidAuth = true;
    int code = 0;
    switch (m_helper.start(code)) {
    case RemovalHelperProcess::Start::Ready:
        return true;
    case RemovalHelperProcess::Start::NotStarted:
        Log::write(m_messages.createFailed, code);
        break;
    case RemovalHelperProcess::Start::Denied:
        Log::write(m_messages.copyFailed, code);
        break;
    }
    freeAuthorization();
    return false;
}

bool RemovalRights::freeAuthorization() {
    m_isValidAuth = false;
    if (const int status = m_helper.stop(); status != 0) {
        Log::write(m_messages.freeFailed, status);
    }
    return true;
}

bool RemovalRights::privilegedRemove(const std::filesystem::path& path) {
    int code = 0;
    const auto reply = m_isValidAuth ? m_helper.remove(path.string(), code) : std::nullopt;
    if (!reply) {
        if (m_isValidAuth) {
            // The helper is gone: forget the rights so the next item asks again.
            Log::write(m_messages.requestFailed, code);
            m_isValidAuth = false;
        }
        return false;
    }
    if (!reply->text.empty()) {
        Log::write("Privileged remove of %s: %s", path.c_str(), reply->text.c_str());
    }
    return reply->status == RemovalHelperProtocol::kRan && reply->text.empty();
}
