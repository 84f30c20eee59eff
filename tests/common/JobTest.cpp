#include "common/Job.h"

#include "support/HeldJob.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(Job, RunsTheWorkAndHearsAStop) {
    std::atomic<bool> stopped{false};
    std::promise<void> started;
    Job job = Job::start([&](const std::stop_token& stop) {
        started.set_value();
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(1ms);
        }
        stopped = true;
    });
    started.get_future().wait();
    EXPECT_TRUE(job.isRunning());
    job.requestStop();
    job.wait();
    EXPECT_FALSE(job.isRunning());
    EXPECT_TRUE(stopped);
}

// Letting a job go never waits for it: the work is held up until after its handle is gone.
TEST(Job, LettingAJobGoDoesNotWaitForIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished{false};
    {
        Job job = Job::start([released, &finished](const std::stop_token&) {
            released.wait();
            finished = true;
        });
    }
    EXPECT_FALSE(finished);
    release.set_value();
    Job::shutdown(10s);
    EXPECT_TRUE(finished);
}

// At the end of the program a job held up past the limit is left behind, not waited for.
TEST(Job, ShutdownWaitsNoLongerThanItsLimit) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    Job job = Job::start([released](const std::stop_token&) { released.wait(); });
    const auto before = std::chrono::steady_clock::now();
    Job::shutdown(50ms);
    const auto waited = std::chrono::steady_clock::now() - before;
    EXPECT_GE(waited, 50ms);
    EXPECT_LT(waited, 5s);
    EXPECT_TRUE(job.isRunning());
    release.set_value();
    while (job.isRunning()) {
        std::this_thread::sleep_for(1ms);
    }
}

// The window quits on this news when the tray is missing: it must come once, and only when
// the last of several jobs has ended.
TEST(Job, IdleIsToldOnceWhenTheLastJobEnds) {
    HeldJob first;
    HeldJob second;
    std::atomic<int> told{0};
    Job::whenIdle([&told] { ++told; });
    EXPECT_TRUE(Job::anyRunning());

    first.finish();
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(Job::anyRunning());

    second.finish();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(Job::anyRunning());

    Job::whenIdle([&told] { ++told; });
    EXPECT_EQ(told, 2);
}

// A watch (the Disk Manager's mount watcher) lives with its screen: the program is idle, and
// may quit, while it waits; a stop still ends it.
TEST(Job, AWatchNeverHoldsTheProgramBack) {
    std::promise<void> started;
    Job watch = Job::start(
        [&started](const std::stop_token& stop) {
            started.set_value();
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(1ms);
            }
        },
        Job::Kind::Watch);
    started.get_future().wait();
    std::atomic<int> told{0};
    Job::whenIdle([&told] { ++told; });
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(Job::anyRunning());
    EXPECT_TRUE(watch.isRunning());
    watch.requestStop();
    watch.wait();
    EXPECT_FALSE(watch.isRunning());
}

TEST(Job, ACancelledIdleCallIsNeverMade) {
    HeldJob held;
    std::atomic<int> told{0};
    Job::cancelIdle(Job::whenIdle([&told] { ++told; }));
    held.finish();
    EXPECT_EQ(told, 0);
}
