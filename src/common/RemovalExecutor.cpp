/*
 * Removes the items of a list through a RemovalRights with its own log wording, and tells the
 * delegate about each success or failure. removeItems frees the rights after the last item, so the
 * next list has to ask again.
 */
#include "common/RemovalExecutor.h"

#include "common/Log.h"

namespace {

// The last entry is null, so a failed make-deletable step writes no log line here.
const RemovalRights::Messages kMessages = {
    "Error Creating Initial Authorization: %d",
    "Copy Rights Unsuccessful: %d",
    "Creat authorization failed: %d",
    "Free authorization failed: %d",
    nullptr,
};

} // namespace

RemovalExecutor::RemovalExecutor(FileRemover& remover) : m_rights(kMessages, remover) {}

void RemovalExecutor::removeItems(const Items& items) {
    for (const auto& item : items) {
        removeTrashFile(*item);
    }
    // The rights last as long as the list that asked for them.
    m_rights.freeAuthorization();
}

bool RemovalExecutor::removeTrashFile(const RemovalItem& item) {
    return removeItem(item).removed;
}

RemovalResult RemovalExecutor::removeItem(const RemovalItem& item) {
    const std::string path = item.path();
    auto route = RemovalRights::Escalation::NotNeeded;
    // route reports whether rights were asked for and whether they were granted; on failure it
    // chooses which log line is written.
    RemovalResult result = m_rights.removeEitherWay(path, item.expectation(), &route);
    if (result.removed) {
        if (m_delegate != nullptr) {
            m_delegate->deleteRelatedFile(item);
        }
        return result;
    }
    // NotNeeded means the ordinary delete failed for a reason other than permission, and then no
    // extra line is written.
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
