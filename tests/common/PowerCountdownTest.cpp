/*
 * Tests PowerCountdown's wording for shut down, restart and log out, and its countdown. A new
 * countdown is not due and its text counts from 60 seconds. Each tick lowers the remaining count
 * by one and reports whether it has reached zero, and the count never goes below zero.
 */
#include "common/PowerCountdown.h"

#include <gtest/gtest.h>

namespace {

struct Wording {
    PowerControl::Action action;
    const char* caption;
    const char* question;
    const char* atStart;
};

const Wording kWordings[] = {
    {PowerControl::Action::ShutDown, "Shut Down", "Shut down this computer now?",
     "The computer will shut down automatically in 60 seconds."},
    {PowerControl::Action::Restart, "Restart", "Restart this computer now?",
     "The computer will restart automatically in 60 seconds."},
    {PowerControl::Action::LogOut, "Log Out", "Log out now?",
     "You will be logged out automatically in 60 seconds."},
};

} // namespace

TEST(PowerCountdown, EachCommandIsNamedInItsQuestion) {
    for (const Wording& wording : kWordings) {
        const PowerCountdown countdown(wording.action);
        EXPECT_EQ(countdown.actCaption(), wording.caption);
        EXPECT_EQ(countdown.question(), wording.question);
        EXPECT_EQ(countdown.countdownText(), wording.atStart);
        EXPECT_FALSE(countdown.isDue());
    }
}

TEST(PowerCountdown, RunsDownToDueOnceAMinuteHasPassed) {
    PowerCountdown countdown(PowerControl::Action::ShutDown);
    // kSeconds minus one ticks, 59 for the 60-second count, leave one second, and the text
    // switches to the singular.
    for (int second = 1; second < PowerCountdown::kSeconds; ++second) {
        EXPECT_FALSE(countdown.tick()) << second;
    }
    EXPECT_EQ(countdown.countdownText(), "The computer will shut down automatically in 1 second.");
    // The 60th tick reaches zero and is the first to return true.
    EXPECT_TRUE(countdown.tick());
    EXPECT_EQ(countdown.remaining(), 0);
    EXPECT_EQ(countdown.countdownText(), "The computer will shut down automatically in 0 seconds.");
    // Further ticks never count below zero.
    EXPECT_TRUE(countdown.tick());
    EXPECT_EQ(countdown.remaining(), 0);
}
