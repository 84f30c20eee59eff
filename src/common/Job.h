#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

// Long work on a thread of its own. Whoever starts a job may let it go at any moment: the
// thread keeps what it needs and ends by itself, so a screen that closes, or a window that
// quits, never waits for a scan or for a password prompt. Jobs that ended are joined the
// next time a job starts, and Job::shutdown() takes care of the rest when the program ends.
class Job {
public:
    // Work is what the user waits for: the program does not quit while it runs. A watch
    // lives as long as its owner (a mount watcher, say) and never holds the program back.
    enum class Kind { Work, Watch };

    Job() = default;

    // Runs work on a new thread; work should return soon after its token asks it to stop.
    static Job start(std::function<void(std::stop_token)> work, Kind kind = Kind::Work);

    void requestStop();
    bool isRunning() const;
    // Blocks until the work has returned. For tests and the command-line tool; never call it
    // on the GUI thread.
    void wait();

    // Asks every job to stop and waits up to limit for them all; a job still busy then (held
    // by a password prompt, say) is left to end with the process.
    static void shutdown(std::chrono::milliseconds limit);

    // Whether the work of some job (not a watch) has not returned yet.
    static bool anyRunning();
    // Calls onIdle once no job is running: at once when none runs now, else on the thread of
    // the job that ends last. It runs under Job's own lock, so it must be short (hand the news
    // to another thread) and must not call Job. The ticket is for cancelIdle().
    static std::uint64_t whenIdle(std::function<void()> onIdle);
    // Drops a waiting onIdle; once this returns it neither runs nor will run.
    static void cancelIdle(std::uint64_t ticket);

    struct State; // shared by a job's handle, its thread and the list of unjoined threads

private:
    explicit Job(std::shared_ptr<State> state) : m_state(std::move(state)) {}

    std::shared_ptr<State> m_state;
};
