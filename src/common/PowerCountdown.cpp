/*
 * Holds the words of a power command's question and counts down the seconds before the command
 * goes ahead. wordsOf maps the action to its caption, question and countdown phrase, and the three
 * text methods each pick one of them. countdownText adds the seconds left, with singular or plural
 * wording.
 */
#include "common/PowerCountdown.h"

#include "common/RemovalSummary.h"

namespace {

struct Words {
    const char* caption;
    const char* question;
    const char* countdown; // followed by the seconds left
};

Words wordsOf(PowerControl::Action action) {
    switch (action) {
    case PowerControl::Action::ShutDown:
        return {"Shut Down", "Shut down this computer now?",
                "The computer will shut down automatically in "};
    case PowerControl::Action::Restart:
        return {"Restart", "Restart this computer now?",
                "The computer will restart automatically in "};
    case PowerControl::Action::LogOut:
        return {"Log Out", "Log out now?", "You will be logged out automatically in "};
    case PowerControl::Action::Sleep:
        break;
    }
    // Sleep, and any value the switch does not name, falls through to the sleep wording.
    return {"Sleep", "Put this computer to sleep now?",
            "The computer will sleep automatically in "};
}

} // namespace

bool PowerCountdown::tick() {
    // The count stops at zero, so a tick after the end keeps remaining at 0 and the answer stays
    // true.
    if (m_remaining > 0) {
        --m_remaining;
    }
    return isDue();
}

std::string PowerCountdown::actCaption() const {
    return wordsOf(m_action).caption;
}

std::string PowerCountdown::question() const {
    return wordsOf(m_action).question;
}

std::string PowerCountdown::countdownText() const {
    // With 60 seconds left this gives "...automatically in 60 seconds."; with 1 left it gives
    // "...in 1 second.".
    return wordsOf(m_action).countdown +
           RemovalSummary::counted(static_cast<std::size_t>(m_remaining), "second", "seconds") +
           ".";
}
