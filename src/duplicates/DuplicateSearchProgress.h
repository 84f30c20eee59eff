#pragma once

#include <cstdint>

// What the round button and the bar show of a duplicate search, polled every tenth of a
// second. The search's own percentage shows once it passes 5 and while it does not fall
// below the highest shown; otherwise the ring creeps by 0.1 a poll up to 30, so it moves
// during the walk, which reports nothing. GUI thread.
class DuplicateSearchProgress {
public:
    struct Shown {
        double percent = 0.0;    // for the ring
        bool fromSearch = false; // the search's own figure, which the bar shows as well
    };

    Shown poll(std::uint64_t reported);

private:
    double m_creep = 0.0;
    double m_highWater = 0.0;
};
