/*
 * Talks to systemd-logind over the system bus, opening a fresh connection for every call through
 * callLogind. Power commands go to the Manager with interactive authorization and the long prompt
 * timeout. The Can* queries, the sleep inhibitor and the session's SetBrightness use the short
 * timeout without prompting. reasonOf turns failures into readable text, telling an absent logind,
 * a timeout and an error sent back by logind apart.
 */
#include "platform/devices/LogindClient.h"

#include "platform/base/SdBus.h"

#include <fcntl.h>

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
// The "auto" session path names the caller's own session, so no session id has to be looked up.
constexpr const char* kSessionPath = "/org/freedesktop/login1/session/auto";
constexpr const char* kSession = "org.freedesktop.login1.Session";
// logind answers at once, unless it asks the user for a password first: power commands wait
// for that answer (their callers run them off the GUI thread) rather than report a failure
// for an action that then still happens.
constexpr std::uint64_t kTimeout = 5ull * 1000 * 1000;
// 120 seconds, long enough for the user to answer a password prompt.
constexpr std::uint64_t kPromptTimeout = 120ull * 1000 * 1000;

std::string reasonOf(const SdBus::Reply& reply) {
    if (reply.absent) {
        return "logind is not available (" + reply.error + ")";
    }
    if (reply.timedOut) {
        return "logind did not answer in time";
    }
    return reply.error;
}

template <typename Append>
SdBus::Reply callLogind(const char* path, const char* interface, const char* method,
                        bool interactive, Append append) {
    const SdBus::Bus bus =
        SdBus::open(SdBus::Which::System, interactive ? kPromptTimeout : kTimeout);
    // Only interactive calls let polkit prompt; the flag is skipped when the bus did not open.
    if (bus && interactive) {
        sd_bus_set_allow_interactive_authorization(bus.get(), 1);
    }
    return SdBus::call(bus.get(), kService, path, interface, method, append);
}

LogindClient::Outcome power(const char* method) {
    const auto reply = callLogind(kManagerPath, kManager, method, true, [](sd_bus_message* m) {
        // The boolean is logind's interactive argument, matching the bus flag above.
        return sd_bus_message_append(m, "b", 1);
    });
    return {reply.ok(), reply.ok() ? std::string() : reasonOf(reply)};
}

bool can(const char* method) {
    const auto reply =
        callLogind(kManagerPath, kManager, method, false, [](sd_bus_message*) { return 0; });
    const char* answer = nullptr;
    if (!reply.ok() || sd_bus_message_read(reply.message.get(), "s", &answer) < 0 ||
        answer == nullptr) {
        return false;
    }
    const std::string text = answer;
    // "challenge" counts because polkit will ask. "no", "na" or any other answer gives false.
    return text == "yes" || text == "challenge";
}

} // namespace

LogindClient::Outcome LogindClient::powerOff() const {
    return power("PowerOff");
}

LogindClient::Outcome LogindClient::reboot() const {
    return power("Reboot");
}

LogindClient::Outcome LogindClient::suspend() const {
    return power("Suspend");
}

bool LogindClient::canPowerOff() const {
    return can("CanPowerOff");
}

bool LogindClient::canReboot() const {
    return can("CanReboot");
}

bool LogindClient::canSuspend() const {
    return can("CanSuspend");
}

UniqueFd LogindClient::inhibitSleep(const std::string& who, const std::string& why,
                                    std::string& reason) const {
    const auto reply = callLogind(kManagerPath, kManager, "Inhibit", false, [&](sd_bus_message* m) {
        // "idle:sleep" with mode "block" holds off both idling and sleep until the descriptor is
        // closed.
        return sd_bus_message_append(m, "ssss", "idle:sleep", who.c_str(), why.c_str(), "block");
    });
    // fd stays -1 on every failure path, so the returned UniqueFd is invalid exactly when reason
    // was set.
    int fd = -1;
    if (!reply.ok()) {
        reason = reasonOf(reply);
    } else if (sd_bus_message_read(reply.message.get(), "h", &fd) < 0 || fd < 0) {
        reason = "logind answered no inhibitor";
        fd = -1;
    } else if (fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3); fd < 0) {
        // The reply owns the descriptor it carries; the lock lives in our own copy.
        reason = SdBus::errnoText(errno);
    }
    // The copy is the lowest free descriptor from 3 up and is close-on-exec, so child processes
    // started later do not inherit the lock.
    return UniqueFd(fd);
}

LogindClient::Outcome LogindClient::setBrightness(const std::string& subsystem,
                                                  const std::string& name,
                                                  std::uint32_t value) const {
    const auto reply =
        callLogind(kSessionPath, kSession, "SetBrightness", false, [&](sd_bus_message* m) {
            // "ssu" is the subsystem, the device name and the raw brightness value.
            return sd_bus_message_append(m, "ssu", subsystem.c_str(), name.c_str(), value);
        });
    return {reply.ok(), reply.ok() ? std::string() : reasonOf(reply)};
}
