#pragma once

#include "common/Job.h"

#include <functional>
#include <memory>
#include <stop_token>

class QObject;

// Runs a screen's long work as a Job and brings its reports back to the screen's thread.
// The work posts closures; each runs later on the owner's thread, unless the owner is gone
// by then, in which case it is dropped. Letting the runner go (with its screen) asks the
// job to stop and never waits for it.
class JobRunner {
public:
    using Post = std::function<void(std::function<void()>)>;
    using Work = std::function<void(std::stop_token, const Post&)>;

    explicit JobRunner(QObject* owner);
    ~JobRunner();
    JobRunner(const JobRunner&) = delete;
    JobRunner& operator=(const JobRunner&) = delete;

    // Starts work on a job thread; a job still running is asked to stop first.
    void start(Work work, Job::Kind kind = Job::Kind::Work);
    void requestStop();
    bool isRunning() const { return m_job.isRunning(); }
    // For tests: blocks until the work has returned (its posts are still to be delivered).
    void wait() { m_job.wait(); }

private:
    struct Mailbox;
    std::shared_ptr<Mailbox> m_mailbox;
    Job m_job;
};
