#pragma once

#include "platform/devices/PowerControl.h"

#include <string>

// The question before a power command: its words and the seconds left before the command
// goes ahead by itself, as the desktop's own question does. Qt-free, so a test can run the
// whole minute in a loop.
class PowerCountdown {
public:
    static constexpr int kSeconds = 60;

    explicit PowerCountdown(PowerControl::Action action, int seconds = kSeconds)
        : m_action(action), m_remaining(seconds) {}

    PowerControl::Action action() const { return m_action; }
    int remaining() const { return m_remaining; }
    bool isDue() const { return m_remaining <= 0; }
    // One second has passed; answers whether the command is now due.
    bool tick();

    // "Shut Down": the window's title and the button that acts at once.
    std::string actCaption() const;
    // "Shut down this computer now?"
    std::string question() const;
    // "The computer will shut down automatically in 60 seconds."
    std::string countdownText() const;

private:
    PowerControl::Action m_action;
    int m_remaining;
};
