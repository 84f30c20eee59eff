#pragma once

#include "common/RemovalExecutorDelegate.h"
#include "common/RemovalRights.h"

#include <memory>
#include <vector>

// Removes the items of a job, reporting each success or failure to the delegate. Ordinary
// delete first; administrator rights are asked for at most once per list and given up at its
// end. Blocks (it may wait for the password prompt): call it from a job.
class RemovalExecutor {
public:
    using Items = std::vector<std::shared_ptr<const RemovalItem>>;

    explicit RemovalExecutor(FileRemover& remover);
    RemovalExecutor(const RemovalExecutor&) = delete;
    RemovalExecutor& operator=(const RemovalExecutor&) = delete;

    // Removes the items in list order, then gives up the rights they needed.
    void removeItems(const Items& items);

    // Removes one item and tells the delegate; true on success.
    bool removeTrashFile(const RemovalItem& item);
    // The same, answering how the removal ended (what it freed, or why the item stayed).
    RemovalResult removeItem(const RemovalItem& item);
    bool allocAuthorization() { return m_rights.allocAuthorization(); }
    bool freeAuthorization() { return m_rights.freeAuthorization(); }

    void setDelegate(RemovalExecutorDelegate* delegate) { m_delegate = delegate; }
    RemovalExecutorDelegate* delegate() const { return m_delegate; }

private:
    RemovalRights m_rights;
    RemovalExecutorDelegate* m_delegate = nullptr;
};
