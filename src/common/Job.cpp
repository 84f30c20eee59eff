#include "common/Job.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <thread>

namespace {

// Counts the jobs whose work has not returned and keeps who waits for the count to reach
// zero. A job thread holds it through its State, so one that outlives the registry at exit
// still finds it.
struct IdleWatch {
    std::mutex mutex;
    int running = 0;
    std::uint64_t lastTicket = 0;
    std::map<std::uint64_t, std::function<void()>> waiting;

    void jobStarted() {
        std::lock_guard lock(mutex);
        ++running;
    }

    void jobEnded() {
        std::lock_guard lock(mutex);
        if (--running > 0) {
            return;
        }
        for (auto& [ticket, onIdle] : waiting) {
            onIdle();
        }
        waiting.clear();
    }
};

} // namespace

struct Job::State {
    std::stop_source stop;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    std::shared_ptr<IdleWatch> idle; // null for a watch, which the count leaves out

    bool waitUntil(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex);
        return ended.wait_until(lock, deadline, [this] { return done; });
    }
};

namespace {

// Every job thread that has not been joined yet.
struct Registry {
    std::mutex mutex;
    std::list<std::shared_ptr<Job::State>> jobs;
    std::shared_ptr<IdleWatch> idle = std::make_shared<IdleWatch>();

    // At exit a thread must not be left joinable; one still working ends with the process.
    ~Registry() {
        for (const auto& state : jobs) {
            state->stop.request_stop();
            if (state->waitUntil(std::chrono::steady_clock::now())) {
                state->thread.join();
            } else {
                state->thread.detach();
            }
        }
    }

    // Joins the threads whose work has returned.
    void reap() {
        std::lock_guard lock(mutex);
        for (auto it = jobs.begin(); it != jobs.end();) {
            bool done = false;
            {
                std::lock_guard stateLock((*it)->mutex);
                done = (*it)->done;
            }
            if (done && (*it)->thread.get_id() != std::this_thread::get_id()) {
                (*it)->thread.join();
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

} // namespace

Job Job::start(std::function<void(std::stop_token)> work, Kind kind) {
    registry().reap();
    auto state = std::make_shared<State>();
    if (kind == Kind::Work) {
        state->idle = registry().idle;
        // Counted before the thread exists, so anyRunning() holds from the moment start
        // returns.
        state->idle->jobStarted();
    }
    const auto uncount = [state] {
        if (state->idle) {
            state->idle->jobEnded();
        }
    };
    std::lock_guard lock(registry().mutex);
    try {
        state->thread = std::thread([state, uncount, work = std::move(work)] {
            work(state->stop.get_token());
            // Told before done is set, so whoever waited for the job sees the count updated.
            uncount();
            std::lock_guard stateLock(state->mutex);
            state->done = true;
            state->ended.notify_all();
        });
    } catch (...) {
        uncount();
        throw;
    }
    registry().jobs.push_back(state);
    return Job(state);
}

void Job::requestStop() {
    if (m_state) {
        m_state->stop.request_stop();
    }
}

bool Job::isRunning() const {
    if (!m_state) {
        return false;
    }
    std::lock_guard lock(m_state->mutex);
    return !m_state->done;
}

void Job::wait() {
    if (m_state) {
        m_state->waitUntil(std::chrono::steady_clock::time_point::max());
        registry().reap();
    }
}

void Job::shutdown(std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::list<std::shared_ptr<State>> jobs;
    {
        std::lock_guard lock(registry().mutex);
        jobs.swap(registry().jobs);
    }
    for (const auto& state : jobs) {
        state->stop.request_stop();
    }
    for (const auto& state : jobs) {
        if (state->waitUntil(deadline)) {
            state->thread.join();
        } else {
            state->thread.detach();
        }
    }
}

bool Job::anyRunning() {
    IdleWatch& idle = *registry().idle;
    std::lock_guard lock(idle.mutex);
    return idle.running > 0;
}

std::uint64_t Job::whenIdle(std::function<void()> onIdle) {
    IdleWatch& idle = *registry().idle;
    std::lock_guard lock(idle.mutex);
    const std::uint64_t ticket = ++idle.lastTicket;
    if (idle.running == 0) {
        onIdle();
    } else {
        idle.waiting.emplace(ticket, std::move(onIdle));
    }
    return ticket;
}

void Job::cancelIdle(std::uint64_t ticket) {
    IdleWatch& idle = *registry().idle;
    std::lock_guard lock(idle.mutex);
    idle.waiting.erase(ticket);
}
