#pragma once

#include "common/RemovalExecutorDelegate.h"
#include "common/RemovalRights.h"

#include <memory>
#include <thread>
#include <vector>

// Removes the items of a job on a worker thread, reporting each success or failure to the
// delegate. Ordinary delete first; administrator rights are asked for once per executor and
// kept until it goes. Each job waits for the one before it.
class RemovalExecutor {
public:
    using Items = std::vector<std::shared_ptr<const RemovalItem>>;

    explicit RemovalExecutor(FileRemover& remover);
    RemovalExecutor();
    ~RemovalExecutor();
    RemovalExecutor(const RemovalExecutor&) = delete;
    RemovalExecutor& operator=(const RemovalExecutor&) = delete;

    // Keeps a copy of the list and starts removing it; returns at once.
    void executeDelete(const Items& items);
    // Blocks until the running job, if any, has ended.
    void waitForJob();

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
    Items m_trashFiles;
    std::thread m_job;
};
