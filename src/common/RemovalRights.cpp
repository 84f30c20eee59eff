/*
 * Holds one privileged helper made by the platform services, and a flag that says whether rights
 * are held. removeEitherWay first tries ordinaryRemove. Only when that result needs rights does it
 * call allocAuthorization, which starts the helper and prompts once, and then it sends the item to
 * the helper through privilegedRemove. freeAuthorization clears the flag and stops the helper; the
 * destructor calls it as well.
 */
#include "common/RemovalRights.h"

#include "common/Log.h"
#include "platform/base/PlatformServices.h"

#include <cstring>

RemovalRights::RemovalRights(const Messages& messages, FileRemover& remover)
    : m_messages(messages), m_remover(remover),
      m_helper(PlatformServices::current().privilegedHelper()) {}

RemovalResult RemovalRights::ordinaryRemove(const std::filesystem::path& path,
                                            const RemovalExpectation& expect) {
    std::string error;
    // A failed make-deletable step is only logged. The remove is still tried and reports its own
    // error.
    if (!m_remover.isDeletable(path) && !m_remover.makeDeletable(path, error) &&
        m_messages.deletableFailed != nullptr) {
        Log::write(m_messages.deletableFailed, error.c_str());
    }
    return m_remover.remove(path, expect);
}

bool RemovalRights::allocAuthorization() {
    // While rights are held the answer is true without starting the helper again; this is what
    // keeps the prompt to once per job.
    if (m_isValidAuth) {
        return true;
    }
    // The flag is set before the start. On any failure, freeAuthorization clears it again and
    // stops the helper.
    m_isValidAuth = true;
    int code = 0;
    switch (m_helper->start(code)) {
    case PrivilegedHelper::Start::Ready:
        return true;
    case PrivilegedHelper::Start::NotStarted:
        // NotStarted is logged with the createFailed format and Denied with copyFailed, each with
        // the code that start filled in.
        Log::write(m_messages.createFailed, code);
        break;
    case PrivilegedHelper::Start::Denied:
        Log::write(m_messages.copyFailed, code);
        break;
    }
    freeAuthorization();
    return false;
}

bool RemovalRights::freeAuthorization() {
    m_isValidAuth = false;
    // stop is called even when no helper was started. A non-zero status is logged, but the answer
    // stays true.
    if (const int status = m_helper->stop(); status != 0) {
        Log::write(m_messages.freeFailed, status);
    }
    return true;
}

RemovalResult RemovalRights::privilegedRemove(const std::filesystem::path& path,
                                              const RemovalExpectation& expect) {
    // Without rights nothing is sent to the helper, and the result fails with EACCES.
    if (!m_isValidAuth) {
        return RemovalResult::failure(EACCES,
                                      path.string() + ": administrator rights were not granted");
    }
    RemovalHelperProtocol::Request request;
    request.path = path.string();
    // The device and inode are sent only when the expectation carries the item's identity.
    if (expect.item) {
        request.device = expect.item->device;
        request.inode = expect.item->inode;
    }
    int code = 0;
    const auto reply = m_helper->remove(request, code);
    if (!reply) {
        // The helper is gone: forget the rights so the next item asks again.
        Log::write(m_messages.requestFailed, code);
        m_isValidAuth = false;
        return RemovalResult::failure(EIO, path.string() + ": the removal helper stopped");
    }
    RemovalResult result;
    // Any status other than kRemoved counts as a failure. kRefused gives EPERM, anything else
    // gives EIO, and the helper's text becomes the reason.
    result.removed = reply->status == RemovalHelperProtocol::kRemoved;
    result.freedBytes = reply->freedBytes;
    if (!result.removed) {
        Log::write("Privileged remove of %s: %s", path.c_str(), reply->text.c_str());
        result.error = reply->status == RemovalHelperProtocol::kRefused ? EPERM : EIO;
        result.reason = reply->text;
    }
    return result;
}

RemovalResult RemovalRights::removeEitherWay(const std::filesystem::path& path,
                                             const RemovalExpectation& expect,
                                             Escalation* escalation) {
    RemovalResult result = ordinaryRemove(path, expect);
    Escalation route = Escalation::NotNeeded;
    // Other failures return the ordinary result without asking for rights. A Denied answer also
    // returns the ordinary result.
    if (result.needsRights()) {
        route = allocAuthorization() ? Escalation::Used : Escalation::Denied;
    }
    if (escalation != nullptr) {
        *escalation = route;
    }
    return route == Escalation::Used ? privilegedRemove(path, expect) : result;
}
