#pragma once

#include <string>

// The eight switches of the tray panel, in the panel's order.
enum class QuickSwitchId {
    DesktopIcons,
    DarkMode,
    HiddenFiles,
    ScreenSaver,
    SleepPrevention,
    DoNotDisturb,
    NightShift,
    DockHide,
};

// What the panel shows for one switch. A switch whose desktop setting or program is missing
// is not available and is shown disabled.
struct QuickSwitchState {
    QuickSwitchId id = QuickSwitchId::DesktopIcons;
    bool available = false;
    bool on = false;

    bool operator==(const QuickSwitchState&) const = default;
};
