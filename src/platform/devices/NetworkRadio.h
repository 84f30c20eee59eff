#pragma once

#include <chrono>
#include <optional>
#include <string>

// The Wi-Fi radio as NetworkManager sees it (system bus). Blocks for up to the timeout:
// call it off the GUI thread.
class NetworkRadio {
public:
    // Whether Wi-Fi is switched on; nothing when NetworkManager or the bus is not there.
    static std::optional<bool> wirelessEnabled(std::chrono::milliseconds timeout);
    // The shell command that switches Wi-Fi on or off.
    static std::string switchCommand(bool on);
};
