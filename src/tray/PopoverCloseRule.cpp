/*
 * Records where the pointer is and restarts the one-second deadline on the events that call for
 * it. check consumes the deadline once it is due.
 */
#include "tray/PopoverCloseRule.h"

void PopoverCloseRule::pointerOverIcon(bool over, Clock::time_point now) {
    m_overIcon = over;
    // Entering the icon never schedules a check. For the panel, both entering and leaving schedule
    // one.
    if (!over) {
        schedule(now);
    }
}

void PopoverCloseRule::pointerOverPanel(bool over, Clock::time_point now) {
    m_overPanel = over;
    schedule(now);
}

bool PopoverCloseRule::check(Clock::time_point now) {
    if (!m_due || now < *m_due) {
        return false;
    }
    // The deadline is cleared even when the pointer has come back, so each schedule yields one
    // check.
    m_due.reset();
    return pointerAway();
}

bool PopoverCloseRule::activationLost() {
    return pointerAway();
}
