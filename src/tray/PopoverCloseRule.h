#pragma once

#include <chrono>
#include <optional>

// When the tray panel closes by itself: one second after the pointer left the icon or
// entered or left the panel, unless by then it is over the icon, the panel or an About
// pop-up; at once when the panel stops being the active window under the same condition.
// The caller owns the clock and the timer: it passes the time in and runs check() at
// pendingCheck().
class PopoverCloseRule {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kDelay{1000};

    void pointerOverIcon(bool over, Clock::time_point now);
    void pointerOverPanel(bool over, Clock::time_point now);
    void pointerOverAbout(bool over) { m_overAbout = over; }

    // When the next check is due, if one is.
    std::optional<Clock::time_point> pendingCheck() const { return m_due; }
    // True when the panel is to close now: a due check, or a loss of activation, finds the
    // pointer nowhere over it.
    bool check(Clock::time_point now);
    bool activationLost();

private:
    bool pointerAway() const { return !m_overIcon && !m_overPanel && !m_overAbout; }
    void schedule(Clock::time_point now) { m_due = now + kDelay; }

    bool m_overIcon = false;
    bool m_overPanel = false;
    bool m_overAbout = false;
    std::optional<Clock::time_point> m_due;
};
