#include "ui/JobRunner.h"

#include <QMetaObject>
#include <QObject>
#include <mutex>

// Where a job's posts go; the owner leaves it when it goes, under the same lock a post
// takes, so no post can reach an owner that is being destroyed.
struct JobRunner::Mailbox {
    explicit Mailbox(QObject* target) : owner(target) {}

    std::mutex mutex;
    QObject* owner;

    void post(std::function<void()> closure) {
        std::lock_guard lock(mutex);
        if (owner != nullptr) {
            // Qt drops the queued call if the owner is destroyed before it runs.
            QMetaObject::invokeMethod(owner, std::move(closure), Qt::QueuedConnection);
        }
    }
};

JobRunner::JobRunner(QObject* owner) : m_mailbox(std::make_shared<Mailbox>(owner)) {}

JobRunner::~JobRunner() {
    m_job.requestStop();
    std::lock_guard lock(m_mailbox->mutex);
    m_mailbox->owner = nullptr;
}

void JobRunner::start(Work work, Job::Kind kind) {
    m_job.requestStop();
    m_job = Job::start(
        [mailbox = m_mailbox, work = std::move(work)](std::stop_token stop) {
            work(std::move(stop),
                 [&mailbox](std::function<void()> closure) { mailbox->post(std::move(closure)); });
        },
        kind);
}

void JobRunner::requestStop() {
    m_job.requestStop();
}
