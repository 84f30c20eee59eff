#include "common/ParallelFor.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

struct Shape {
    std::size_t count;
    unsigned maxThreads; // 0: one per core
};

// Runs count items and answers how often each ran; fails when two calls at the same time
// share a worker number (their per-thread state would be shared).
std::vector<int> runCounting(const Shape& shape) {
    const ParallelFor::Options options{.maxThreads = shape.maxThreads};
    const unsigned workers = ParallelFor::threadCount(options);
    auto runs = std::make_unique<std::atomic<int>[]>(shape.count);
    auto inUse = std::make_unique<std::atomic<bool>[]>(workers);
    parallelFor(
        shape.count,
        [&](std::size_t index, unsigned worker) {
            ASSERT_LT(worker, workers);
            EXPECT_FALSE(inUse[worker].exchange(true)) << "worker " << worker << " shared";
            ++runs[index];
            std::this_thread::yield(); // lets another thread in while this one holds the number
            inUse[worker] = false;
        },
        options);
    return std::vector<int>(runs.get(), runs.get() + shape.count);
}

} // namespace

TEST(ParallelFor, RunsEveryItemExactlyOnce) {
    const Shape shapes[] = {{0, 0}, {1, 4}, {2, 4}, {3, 1}, {5000, 2}, {5000, 8}, {5000, 0}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message()
                     << shape.count << " items, at most " << shape.maxThreads << " threads");
        EXPECT_EQ(runCounting(shape), std::vector<int>(shape.count, 1));
    }
}

TEST(ParallelFor, AStopRequestStartsNoFurtherItem) {
    constexpr unsigned kThreads = 4;
    constexpr std::size_t kCount = 1000000;
    std::stop_source stop;
    std::atomic<std::size_t> ran{0};
    std::atomic<std::size_t> startedAfterStop{0};
    parallelFor(kCount,
                [&](std::size_t index, unsigned) {
                    if (stop.stop_requested()) {
                        ++startedAfterStop;
                    }
                    ++ran;
                    if (index == 100) {
                        stop.request_stop();
                    }
                },
                {.maxThreads = kThreads, .stop = stop.get_token()});
    EXPECT_LT(ran, kCount);
    // Another thread may have taken its item just before the request.
    EXPECT_LT(startedAfterStop, kThreads);

    ran = 0;
    parallelFor(100, [&](std::size_t, unsigned) { ++ran; }, {.stop = stop.get_token()});
    EXPECT_EQ(ran, 0u);
}

// Every item from 10 on throws: each thread ends at its first such item, and the first
// exception reaches the caller.
TEST(ParallelFor, AnExceptionEndsTheRunAndReachesTheCaller) {
    for (const unsigned threads : {1u, 4u}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        std::atomic<std::size_t> ran{0};
        try {
            parallelFor(1000000,
                        [&](std::size_t index, unsigned) {
                            ++ran;
                            if (index >= 10) {
                                throw std::out_of_range("item " + std::to_string(index));
                            }
                        },
                        {.maxThreads = threads});
            ADD_FAILURE() << "the exception was lost";
        } catch (const std::out_of_range& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("item ")) << error.what();
        }
        EXPECT_GE(ran, 11u);
        EXPECT_LE(ran, 10u + threads);
    }
}

// Every offered task runs once, whether another thread takes it or the offer is refused
// and its caller does the work itself.
TEST(ParallelFor, OfferedTasksRunOnceEach) {
    for (const std::size_t maxWaiting : {std::size_t{1}, std::size_t{16}, SIZE_MAX}) {
        SCOPED_TRACE(testing::Message() << "at most " << maxWaiting << " waiting");
        ParallelFor pool({.maxThreads = 4});
        std::atomic<int> ran{0};
        std::function<void(int)> node = [&](int depth) {
            ++ran;
            for (int child = 0; child < 2 && depth > 0; ++child) {
                if (!pool.offer([&node, depth] { node(depth - 1); }, maxWaiting)) {
                    node(depth - 1);
                }
            }
        };
        pool.run([&] { node(11); });
        EXPECT_EQ(ran, (1 << 12) - 1);
    }
}

// The calling thread is busy with the first task: an offered one starts another thread
// rather than waiting for the caller.
TEST(ParallelFor, OfferedWorkStartsAHelperWhileTheCallerIsBusy) {
    ParallelFor pool({.maxThreads = 2});
    std::promise<std::thread::id> helper;
    auto helped = helper.get_future();
    pool.run([&] {
        ASSERT_TRUE(pool.offer([&] { helper.set_value(std::this_thread::get_id()); }));
        ASSERT_EQ(helped.wait_for(30s), std::future_status::ready);
    });
    EXPECT_NE(helped.get(), std::this_thread::get_id());
}

// With one thread nothing is shared: offered tasks wait, up to the limit, for the caller to
// finish the first task.
TEST(ParallelFor, OneThreadRunsOfferedTasksAfterTheFirst) {
    ParallelFor pool({.maxThreads = 1});
    std::vector<int> order;
    pool.run([&] {
        for (int task = 1; task <= 3; ++task) {
            const bool queued = pool.offer([&order, task] { order.push_back(task); }, 2);
            EXPECT_EQ(queued, task <= 2);
        }
        order.push_back(0);
    });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

// A helper's exception stops the run: no task is taken any more, and the caller sees it.
TEST(ParallelFor, AHelpersExceptionStopsTheRun) {
    ParallelFor pool({.maxThreads = 2});
    bool refusedAfterwards = false;
    const auto first = [&] {
        ASSERT_TRUE(pool.offer([] { throw std::logic_error("helper"); }));
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (!pool.stopping() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(1ms);
        }
        refusedAfterwards = !pool.offer([] {});
    };
    EXPECT_THROW(pool.run(first), std::logic_error);
    EXPECT_TRUE(refusedAfterwards);
}
