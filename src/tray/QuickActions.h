#pragma once

#include "tray/QuickSwitch.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class SleepLock;

// Reads and changes the desktop settings behind the quick switches. Every command runs as
// "/bin/bash -c" with fixed text (no user text reaches a shell); the settings are GSettings
// keys of GNOME and the extensions that KDE users also run. A change is checked by reading
// the setting again, so a command that did nothing is reported as a failure.
class QuickActions {
public:
    // Without a sleep lock the sleep-prevention switch is not available.
    explicit QuickActions(SleepLock* sleepLock = nullptr) : m_sleepLock(sleepLock) {}

    static std::span<const QuickSwitchId> all();
    // The name used by the command-line tool ("dark-mode", ...).
    static std::string_view name(QuickSwitchId id);
    static std::optional<QuickSwitchId> fromName(std::string_view name);

    QuickSwitchState read(QuickSwitchId id) const;
    std::vector<QuickSwitchState> readAll() const;

    // Turns a switch on or off (the screen saver only starts, on "on"). Nothing on success,
    // otherwise a message for the user.
    std::optional<std::string> set(QuickSwitchId id, bool on);

private:
    std::optional<std::string> setNightShift(bool on);
    std::optional<std::string> setSleepPrevention(bool on);

    SleepLock* m_sleepLock;
};
