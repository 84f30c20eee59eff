/*
 * Runs the four power commands through the power control that the platform services provide, and
 * writes a log line for each one that fails. When the platform offers no power control, each
 * command fails with a fixed reason instead of running.
 */
#include "common/PowerActions.h"

#include "common/Log.h"
#include "platform/base/PlatformServices.h"

namespace {

PowerControl::Outcome perform(PowerControl::Action action, const char* what) {
    PowerControl* power = PlatformServices::current().power;
    // A missing power control is answered in the same shape as a failed run, so callers handle one
    // kind of result either way.
    PowerControl::Outcome outcome =
        power != nullptr ? power->run(action)
                         : PowerControl::Outcome{false, "power commands are not available"};
    // Only failures are logged; a command that ran writes nothing.
    if (!outcome.done) {
        Log::write("Could not %s: %s", what, outcome.message.c_str());
    }
    return outcome;
}

} // namespace

PowerControl::Outcome PowerActions::shutDown() {
    return perform(PowerControl::Action::ShutDown, "shut down");
}

PowerControl::Outcome PowerActions::sleep() {
    return perform(PowerControl::Action::Sleep, "sleep");
}

PowerControl::Outcome PowerActions::restart() {
    return perform(PowerControl::Action::Restart, "restart");
}

PowerControl::Outcome PowerActions::logOut() {
    return perform(PowerControl::Action::LogOut, "log out");
}
