/*
 * Tests the rule that decides when the tray popover closes. Pointer events over the panel, the
 * icon and the about pop-up are fed in with explicit time points instead of a real clock. Each
 * test builds a fresh rule, so no state carries over between tests.
 */
#include "tray/PopoverCloseRule.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The clock's epoch; every time below is an offset from it, so results never depend on the wall
// clock.
const PopoverCloseRule::Clock::time_point t0{};

} // namespace

TEST(PopoverCloseRule, ClosesOneSecondAfterPointerLeavesBoth) {
    PopoverCloseRule rule;
    rule.pointerOverPanel(true, t0);
    rule.pointerOverPanel(false, t0 + 2s);
    // Leaving at 2s schedules the check one second later: 2s + 1s = 3s.
    ASSERT_EQ(rule.pendingCheck(), t0 + 3s);
    // 2.9s is before the scheduled 3s, so check must not close yet.
    EXPECT_FALSE(rule.check(t0 + 2900ms)); // not due yet
    EXPECT_TRUE(rule.check(t0 + 3s));
    // A check that closed the popover leaves nothing scheduled.
    EXPECT_EQ(rule.pendingCheck(), std::nullopt);
}

TEST(PopoverCloseRule, StaysOpenWhenPointerComesBackWithinTheSecond) {
    struct Case {
        const char* name;
        void (*back)(PopoverCloseRule&);
    };
    const Case cases[] = {
        {"icon",
         [](PopoverCloseRule& r) {
             r.pointerOverIcon(true, t0 + 500ms);
         }},
        {"about pop-up",
         [](PopoverCloseRule& r) {
             r.pointerOverAbout(true);
         }},
    };
    for (const Case& c : cases) {
        PopoverCloseRule rule;
        rule.pointerOverIcon(false, t0);
        // Leaving the icon at t0 puts the check at 1s, and the lambda brings the pointer back
        // before then.
        c.back(rule);
        EXPECT_FALSE(rule.check(t0 + 1s)) << c.name;
    }
    // Back over the panel schedules a new check, which finds the pointer there.
    PopoverCloseRule rule;
    rule.pointerOverIcon(false, t0);
    rule.pointerOverPanel(true, t0 + 500ms);
    EXPECT_FALSE(rule.check(t0 + 1s));
    EXPECT_FALSE(rule.check(t0 + 1500ms));
}

TEST(PopoverCloseRule, LosingActivationClosesAtOnceOnlyWhenPointerIsAway) {
    PopoverCloseRule rule;
    rule.pointerOverPanel(true, t0);
    EXPECT_FALSE(rule.activationLost());
    rule.pointerOverPanel(false, t0);
    // With the pointer away, losing activation closes at once and does not wait a second.
    EXPECT_TRUE(rule.activationLost());
}
