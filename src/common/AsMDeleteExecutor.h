#pragma once

#include "common/AsMDeleteExecutorDelegate.h"
#include "common/RemovalRights.h"

#include <memory>
#include <thread>
#include <vector>

// Removes the items of a job on a worker thread, reporting each success or failure to the
// delegate. Ordinary delete first; administrator rights are asked for once per executor and
// kept until it goes. Each job waits for the one before it.
class AsMDeleteExecutor {
public:
    using Items = std::vector<std::shared_ptr<const AsMDeleteItem>>;

    explicit AsMDeleteExecutor(FileRemover& remover);
    AsMDeleteExecutor();
    ~AsMDeleteExecutor();
    AsMDeleteExecutor(const AsMDeleteExecutor&) = delete;
    AsMDeleteExecutor& operator=(const AsMDeleteExecutor&) = delete;

    // Keeps a copy of the list and starts removing it; returns at once.
    void executeDelete(const Items& items);
    // Blocks until the running job, if any, has ended.
    void waitForJob();

    // Removes one item and tells the delegate; true on success.
    bool removeTrahFile(const AsMDeleteItem& item);
    // The same, answering how the removal ended (what it freed, or why the item stayed).
    RemovalResult removeItem(const AsMDeleteItem& item);
    bool allocAuthorization() { return m_rights.allocAuthorization(); }
    bool freeAuthorization() { return m_rights.freeAuthorization(); }

    void setDelegate(AsMDeleteExecutorDelegate* delegate) { m_delegate = delegate; }
    AsMDeleteExecutorDelegate* delegate() const { return m_delegate; }

private:
    RemovalRights m_rights;
    AsMDeleteExecutorDelegate* m_delegate = nullptr;
    Items m_trashFiles;
    std::thread m_job;
};
