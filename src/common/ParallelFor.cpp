#include "common/ParallelFor.h"

#include <algorithm>
#include <system_error>

ParallelFor::ParallelFor(Options options)
    : m_options(std::move(options)), m_maxThreads(threadCount(m_options)) {}

unsigned ParallelFor::threadCount(const Options& options) {
    return options.maxThreads > 0 ? options.maxThreads
                                  : std::max(1U, std::thread::hardware_concurrency());
}

void ParallelFor::run(const Task& first) {
    {
        std::lock_guard lock(m_mutex);
        ++m_busy;
    }
    runTask(first);
    {
        std::unique_lock lock(m_mutex);
        if (--m_busy == 0) {
            m_changed.notify_all();
        }
        ++m_idle;
        help(lock);
    }
    joinHelpers();
    if (m_failure) {
        std::rethrow_exception(m_failure);
    }
}

bool ParallelFor::offer(Task task, std::size_t maxWaiting) {
    std::lock_guard lock(m_mutex);
    if (m_closed || stopping() || m_waiting.size() >= maxWaiting) {
        return false;
    }
    m_waiting.push_back(std::move(task));
    m_waitingCount.store(m_waiting.size(), std::memory_order_relaxed);
    if (m_waiting.size() > m_idle) {
        startHelper();
    }
    m_changed.notify_one();
    return true;
}

// Entered and left idle, with the lock held.
void ParallelFor::help(std::unique_lock<std::mutex>& lock) {
    for (;;) {
        // An empty queue with a thread still busy may fill again: wait for it.
        m_changed.wait(lock, [this] { return !m_waiting.empty() || m_busy == 0 || stopping(); });
        if (m_waiting.empty() || stopping()) {
            --m_idle;
            return;
        }
        Task task = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_waitingCount.store(m_waiting.size(), std::memory_order_relaxed);
        --m_idle;
        ++m_busy;
        lock.unlock();
        runTask(task);
        task = nullptr; // what it holds goes before the lock is taken again
        lock.lock();
        ++m_idle;
        if (--m_busy == 0) {
            m_changed.notify_all();
        }
    }
}

void ParallelFor::runTask(const Task& task) {
    try {
        task();
    } catch (...) {
        std::lock_guard lock(m_mutex);
        if (!m_failure) {
            m_failure = std::current_exception();
        }
        m_failed.store(true, std::memory_order_relaxed);
        m_changed.notify_all();
    }
}

// With the lock held. A helper counts as idle from its start, so that tasks offered meanwhile
// do not start more helpers than tasks wait.
void ParallelFor::startHelper() {
    if (m_helpers.size() + 1 >= m_maxThreads) {
        return;
    }
    try {
        m_helpers.emplace_back([this] {
            std::unique_lock lock(m_mutex);
            help(lock);
        });
        ++m_idle;
    } catch (const std::system_error&) {
        // No thread to be had: the caller takes the task when it helps.
    }
}

void ParallelFor::joinHelpers() {
    std::vector<std::jthread> helpers;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        helpers.swap(m_helpers);
    }
    for (auto& helper : helpers) {
        helper.join();
    }
}

void parallelFor(std::size_t count, const std::function<void(std::size_t, unsigned)>& body,
                 const ParallelFor::Options& options) {
    ParallelFor pool(options);
    std::atomic<std::size_t> next{0};
    const auto work = [&](unsigned worker) {
        for (std::size_t index;
             !pool.stopping() && (index = next.fetch_add(1, std::memory_order_relaxed)) < count;) {
            body(index, worker);
        }
    };
    const auto workers =
        static_cast<unsigned>(std::min<std::size_t>(ParallelFor::threadCount(options), count));
    pool.run([&] {
        for (unsigned worker = 1; worker < workers; ++worker) {
            pool.offer([&work, worker] { work(worker); });
        }
        work(0);
    });
}
