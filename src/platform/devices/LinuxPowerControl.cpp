/*
 * Maps the shell's power actions onto LogindClient and passes logind's outcome through unchanged.
 * Logging out goes to the session bus instead: it tries GNOME's session manager, then KDE's, and
 * only when neither service is there ends the login session with loginctl. Availability comes from
 * logind's Can* answers, except that logging out is always offered. The sleep inhibitor is
 * logind's, registered under the application's name.
 */
#include "platform/devices/LinuxPowerControl.h"

#include "platform/base/ChildProcess.h"
#include "platform/base/CommandValues.h"
#include "platform/base/SdBus.h"

#include <cstdlib>

namespace {

// 5 seconds expressed in microseconds, the unit sd-bus timeouts use.
constexpr std::uint64_t kTimeout = 5ull * 1000 * 1000;

// GNOME's Logout(1): no confirmation dialog.
SdBus::Reply gnomeLogout(sd_bus* bus) {
    return SdBus::call(bus, "org.gnome.SessionManager", "/org/gnome/SessionManager",
                       "org.gnome.SessionManager", "Logout",
                       [](sd_bus_message* m) { return sd_bus_message_append(m, "u", 1u); });
}

// KDE's logout(confirm=no, type=log out, mode=schedule).
SdBus::Reply kdeLogout(sd_bus* bus) {
    return SdBus::call(bus, "org.kde.ksmserver", "/KSMServer", "org.kde.KSMServerInterface",
                       "logout",
                       [](sd_bus_message* m) { return sd_bus_message_append(m, "iii", 0, 0, 0); });
}

PowerControl::Outcome endLoginSession() {
    const char* session = std::getenv("XDG_SESSION_ID");
    // An unset or empty id leaves nothing to terminate, so the message explains both failures.
    if (session == nullptr || *session == '\0') {
        return {false, "No session manager answered and there is no login session to end."};
    }
    // The id is validated before it reaches loginctl's command line; the "--" below also keeps it
    // from being read as an option.
    if (!CommandValues::isSessionId(session)) {
        return {false, "XDG_SESSION_ID \"" + std::string(session) +
                           "\" is not a login session id; no session was ended."};
    }
    const auto result = ChildProcess::run({"loginctl", "terminate-session", "--", session});
    if (result.succeeded()) {
        return {true, {}};
    }
    return {false, "loginctl terminate-session " + std::string(session) + " failed: " +
                       (result.started ? result.err : "loginctl could not be started")};
}

PowerControl::Outcome fromLogind(const LogindClient::Outcome& outcome) {
    return {outcome.done, outcome.message};
}

} // namespace

PowerControl::Outcome LinuxPowerControl::run(Action action) {
    switch (action) {
    case Action::ShutDown:
        return fromLogind(m_logind.powerOff());
    case Action::Sleep:
        return fromLogind(m_logind.suspend());
    case Action::Restart:
        return fromLogind(m_logind.reboot());
    case Action::LogOut:
        return logOut();
    }
    // Reached only for a value outside the enum; the default Outcome means not done, with no
    // message.
    return {};
}

bool LinuxPowerControl::available(Action action) {
    switch (action) {
    case Action::ShutDown:
        return m_logind.canPowerOff();
    case Action::Sleep:
        return m_logind.canSuspend();
    case Action::Restart:
        return m_logind.canReboot();
    case Action::LogOut:
        // No query is made: logOut has its own fallbacks down to loginctl.
        return true;
    }
    return false;
}

UniqueFd LinuxPowerControl::preventSleep(const std::string& why, std::string& reason) {
    return m_logind.inhibitSleep("Tidewell", why, reason);
}

PowerControl::Outcome LinuxPowerControl::logOut() {
    // One session-bus connection, with a 5-second timeout, serves both session-manager attempts.
    const SdBus::Bus bus = SdBus::open(SdBus::Which::Session, kTimeout);
    // Only a session manager that is not there passes the turn on: one that refused has
    // its reasons, and ending the login session would override them.
    for (const auto logout : {gnomeLogout, kdeLogout}) {
        const auto reply = logout(bus.get());
        if (reply.ok()) {
            return {true, {}};
        }
        if (!reply.absent) {
            return {false, "The session manager did not log out: " + reply.error};
        }
    }
    return endLoginSession();
}
