#pragma once

#include "tray/QuickSwitch.h"

#include <filesystem>
#include <optional>
#include <vector>

// The last states read of the quick switches, kept in the user's cache folder so the tray
// panel can show them the moment it opens while it reads the live ones.
class QuickSwitchCache {
public:
    static std::filesystem::path path();
    // Nothing when there is no cache or it does not hold all eight switches.
    static std::optional<std::vector<QuickSwitchState>> load();
    static bool store(const std::vector<QuickSwitchState>& states);
};
