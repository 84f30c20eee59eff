#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

// Work shared by up to one thread per core, the calling thread among them: run() starts with
// one task on the caller, tasks may offer() more while it lasts, and helper threads start only
// once work waits for them, so a small job never pays for a thread. After a stop request or a
// task's exception no further task starts; run() returns when every started task has ended
// and rethrows the first exception.
class ParallelFor {
public:
    struct Options {
        unsigned maxThreads = 0; // 0: one per core
        std::stop_token stop = {};
    };
    using Task = std::function<void()>;

    explicit ParallelFor(Options options);
    ParallelFor(const ParallelFor&) = delete;
    ParallelFor& operator=(const ParallelFor&) = delete;

    // How many threads the options allow, the caller's included: at least one.
    static unsigned threadCount(const Options& options);

    // Runs first on the calling thread, then helps with the offered tasks until none is left
    // and every thread is idle. One run per object.
    void run(const Task& first);
    // Queues a task for an idle or a new thread; from any thread while run() lasts. False, and
    // nothing queued, when maxWaiting tasks already wait or once stopping: the caller then
    // does the work itself.
    bool offer(Task task, std::size_t maxWaiting = SIZE_MAX);
    // How many offered tasks wait for a thread: a hint, which may change at once, for a caller
    // to spare building a task that would be refused.
    std::size_t waiting() const { return m_waitingCount.load(std::memory_order_relaxed); }
    // A stop was requested or a task threw: long tasks may end early.
    bool stopping() const {
        return m_failed.load(std::memory_order_relaxed) || m_options.stop.stop_requested();
    }

private:
    void help(std::unique_lock<std::mutex>& lock);
    void runTask(const Task& task);
    void startHelper();
    void joinHelpers();

    const Options m_options;
    const unsigned m_maxThreads;
    std::atomic<bool> m_failed{false};
    std::atomic<std::size_t> m_waitingCount{0};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_waiting;
    unsigned m_busy = 0;
    unsigned m_idle = 0; // threads waiting for a task, or starting
    bool m_closed = false;
    std::vector<std::jthread> m_helpers;
    std::exception_ptr m_failure;
};

// Calls body(index, worker) once for every index of [0, count), indexes handed out in
// ascending order to up to ParallelFor::threadCount(options) threads, the caller's among them;
// worker (below that count) tells apart the threads running at the same time, for state kept
// per thread. Returns when every started call has ended; a stop request or an exception
// starts no further call, and the first exception is rethrown here.
void parallelFor(std::size_t count, const std::function<void(std::size_t, unsigned)>& body,
                 const ParallelFor::Options& options = {});
