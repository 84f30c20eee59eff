/*
 * Tests that each PowerActions command asks the platform's power control for its own action and
 * logs only on failure. A RecordingPower fake is installed for a scope through ScopedPlatform. It
 * answers every request with a fixed outcome and records the actions it was asked for. A null fake
 * stands for a platform that offers no power commands at all.
 */
#include "common/PowerActions.h"

#include "fakes/devices/RecordingPower.h"
#include "support/LogCapture.h"
#include "support/ScopedPlatform.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Pairs a command with the action the fake must see and the single log line its failure must
// produce.
struct Command {
    PowerControl::Outcome (*run)();
    PowerControl::Action action;
    const char* failureLine;
};

const Command kCommands[] = {
    {PowerActions::shutDown, PowerControl::Action::ShutDown, "Could not shut down: denied"},
    {PowerActions::sleep, PowerControl::Action::Sleep, "Could not sleep: denied"},
    {PowerActions::restart, PowerControl::Action::Restart, "Could not restart: denied"},
    {PowerActions::logOut, PowerControl::Action::LogOut, "Could not log out: denied"},
};

} // namespace

// For each command, a succeeding fake leaves the log empty. A refusing fake's "denied" then comes
// back both in the outcome and in exactly one log line. The succeeding fake must have been asked
// once, for this command's action alone.
TEST(PowerActions, EachCommandRunsItsActionAndLogsOnlyAFailure) {
    for (const Command& command : kCommands) {
        RecordingPower done({true, {}});
        RecordingPower refused({false, "denied"});
        LogCapture log;
        {
            ScopedPlatform platform(RecordingPower::wired(&done));
            EXPECT_TRUE(command.run().done);
        }
        EXPECT_TRUE(log.lines().empty()) << command.failureLine;
        {
            ScopedPlatform platform(RecordingPower::wired(&refused));
            const auto outcome = command.run();
            EXPECT_FALSE(outcome.done);
            EXPECT_EQ(outcome.message, "denied");
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{command.failureLine});
        EXPECT_EQ(done.asked(), std::vector<PowerControl::Action>{command.action});
    }
}

TEST(PowerActions, WithoutAPowerServiceItFailsAndSaysSo) {
    LogCapture log;
    ScopedPlatform platform(RecordingPower::wired(nullptr));
    EXPECT_FALSE(PowerActions::restart().done);
    // With no power service at all the command fails, and the log says why.
    EXPECT_TRUE(log.contains("Could not restart: power commands are not available"));
}
