#pragma once

#include "platform/base/UniqueFd.h"

#include <string>

// Shut down, sleep, restart and log out, and holding the machine awake.
class PowerControl {
public:
    enum class Action { ShutDown, Sleep, Restart, LogOut };

    struct Outcome {
        bool done = false;
        std::string message; // why not, when not done
    };

    virtual ~PowerControl() = default;

    virtual Outcome run(Action action) = 0;
    // False when the system says the action cannot be asked for (or nothing answers).
    virtual bool available(Action action) = 0;
    // Keeps the machine from idling or sleeping while the answered descriptor stays open.
    // Invalid, with reason filled, when that cannot be had.
    virtual UniqueFd preventSleep(const std::string& why, std::string& reason) = 0;
};
