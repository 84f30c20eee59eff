#pragma once

#include "common/Job.h"

#include <future>

// A job whose work returns only when the test lets it. A test that fails before finish()
// breaks the promise, which lets the work return all the same.
struct HeldJob {
    std::promise<void> release;
    Job job = Job::start(
        [released = release.get_future().share()](const std::stop_token&) { released.wait(); });

    // Lets the work return and waits until it has.
    void finish() {
        release.set_value();
        job.wait();
    }
};
