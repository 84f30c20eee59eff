#pragma once

#include "platform/base/UniqueFd.h"

#include <cstdint>
#include <string>

// Power commands, the sleep inhibitor and backlight writes through systemd-logind on the
// system bus. Every call gives up after a few seconds, except the power commands, which wait
// up to two minutes for a password prompt (call them off the GUI thread); a missing bus or
// logind reads as absent, never as a hang.
class LogindClient {
public:
    struct Outcome {
        bool done = false;
        std::string message; // why not, when not done
    };

    // interactive=true: polkit may ask the user for a password.
    Outcome powerOff() const;
    Outcome reboot() const;
    Outcome suspend() const;

    // Whether asking makes sense: "yes", or "challenge" (polkit will ask). False when logind
    // says no or is absent.
    bool canPowerOff() const;
    bool canReboot() const;
    bool canSuspend() const;

    // Blocks idle and sleep while the answered descriptor stays open; closing it releases
    // the lock. Invalid, with reason filled, when logind refuses or is absent.
    UniqueFd inhibitSleep(const std::string& who, const std::string& why,
                          std::string& reason) const;

    // Sets a backlight ("backlight" or "leds", the sysfs device name) of the caller's own
    // session; needs no root.
    Outcome setBrightness(const std::string& subsystem, const std::string& name,
                          std::uint32_t value) const;
};
