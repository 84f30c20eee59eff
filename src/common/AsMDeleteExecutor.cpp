/*
 * Deletes items on one background thread, with RemovalRights trying each removal directly or with
 * escalated rights, and reports each outcome to an optional delegate. A new batch waits for the
 * previous job and the destructor joins the running job, so m_trashFiles is never replaced while
 * the thread reads it.
 */
#include "common/AsMDeleteExecutor.h"

#include "common/Log.h"
#include "platform/PlatformServices.h"

namespace {

// Messages handed to RemovalRights; the last entry is null.
const RemovalRights::Messages kMessages = {
    "Error Creating Initial Authorization: %d",
    "Copy Rights Unsuccessful: %d",
    "Creat authorization failed: %d",
    "Free authorization failed: %d",
    nullptr,
};

} // namespace

AsMDeleteExecutor::AsMDeleteExecutor(FileRemover& remover) : m_rights(kMessages, remover) {}

AsMDeleteExecutor::AsMDeleteExecutor()
    : AsMDeleteExecutor(*PlatformServices::current().fileRemover) {}

AsMDeleteExecutor::~AsMDeleteExecutor() {
    waitForJob();
}

void AsMDeleteExecutor::executeDelete(const Items& items) {
    // Joining first keeps at most one job running, so the assignment below never races the thread.
    waitForJob();
    m_trashFiles = items;
    // The delegate is called from this thread, not from the caller's.
    m_job = std::thread([this] {
        for (const auto& item : m_trashFiles) {
            removeTrahFile(*item);
        }
        // The rights last as long as the job that asked for them.
        m_rights.freeAuthorization();
    });
}

void AsMDeleteExecutor::waitForJob() {
    if (m_job.joinable()) {
        m_job.join();
    }
}

// Keeps only whether the item was removed.
bool AsMDeleteExecutor::removeTrahFile(const AsMDeleteItem& item) {
    return removeItem(item).removed;
}

RemovalResult AsMDeleteExecutor::removeItem(const AsMDeleteItem& item) {
    const std::string path = item.path();
    // Starts as NotNeeded; removeEitherWay reports through it whether escalation was used or
    // denied.
    auto route = RemovalRights::Escalation::NotNeeded;
    RemovalResult result = m_rights.removeEitherWay(path, item.expectation(), &route);
    if (result.removed) {
        if (m_delegate != nullptr) {
            m_delegate->deleteRelatedFile(item);
        }
        return result;
    }
    // A failure is logged only when escalation was denied or used; the delegate hears of every
    // failure.
    if (route == RemovalRights::Escalation::Denied) {
        Log::write("Alloc authorization failed!!!");
    } else if (route == RemovalRights::Escalation::Used) {
        Log::write("Clean file by authorization failed: %s", path.c_str());
    }
    if (m_delegate != nullptr) {
        m_delegate->deleteRelatedFileFail(item);
    }
    return result;
}
