#include "common/PowerActions.h"

#include "platform/PlatformServices.h"
#include "support/LogCapture.h"
#include "support/ScopedPlatform.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the actions asked for and answers with a fixed outcome.
class RecordingPower : public PowerControl {
public:
    explicit RecordingPower(Outcome answer) : m_answer(std::move(answer)) {}
    Outcome run(Action action) override {
        asked.push_back(action);
        return m_answer;
    }
    bool available(Action) override { return true; }
    UniqueFd preventSleep(const std::string&, std::string&) override { return {}; }

    std::vector<Action> asked;

private:
    Outcome m_answer;
};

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

PlatformServices with(PowerControl* power) {
    PlatformServices services = PlatformServices::current();
    services.power = power;
    return services;
}

} // namespace

TEST(PowerActions, EachCommandRunsItsActionAndLogsOnlyAFailure) {
    for (const Command& command : kCommands) {
        RecordingPower done({true, {}});
        RecordingPower refused({false, "denied"});
        LogCapture log;
        {
            ScopedPlatform platform(with(&done));
            EXPECT_TRUE(command.run().done);
        }
        EXPECT_TRUE(log.lines().empty()) << command.failureLine;
        {
            ScopedPlatform platform(with(&refused));
            const auto outcome = command.run();
            EXPECT_FALSE(outcome.done);
            EXPECT_EQ(outcome.message, "denied");
        }
        EXPECT_EQ(log.lines(), std::vector<std::string>{command.failureLine});
        EXPECT_EQ(done.asked, std::vector<PowerControl::Action>{command.action});
    }
}

TEST(PowerActions, WithoutAPowerServiceItFailsAndSaysSo) {
    LogCapture log;
    ScopedPlatform platform(with(nullptr));
    EXPECT_FALSE(PowerActions::restart().done);
    EXPECT_TRUE(log.contains("Could not restart: power commands are not available"));
}
