/*
 * Checks what DuplicateSearchProgress::poll shows for a series of percentages reported by the
 * search. Figures of five or less, or figures below the highest already shown, give way to a
 * creeping value that grows by 0.1 on each such poll. Larger figures show as reported. The creep
 * tops out at 30.
 */
#include "duplicates/DuplicateSearchProgress.h"

#include <gtest/gtest.h>
#include <sstream>
#include <vector>

// Each poll as "percent" for the search's own figure, "~percent" for the creep.
TEST(DuplicateSearchProgress, TheSearchFigureShowsPastFiveAndNeverBelowTheHighest) {
    struct Case {
        std::vector<std::uint64_t> reported;
        const char* shown;
    };
    const Case cases[] = {
        {{0, 0, 5}, "~0.1 ~0.2 ~0.3"},
        {{0, 6, 6, 7}, "~0.1 6 6 7"},
        {{40, 20, 41}, "40 ~0.1 41"},
        {{6, 3, 0}, "6 ~0.1 ~0.2"},
    };
    for (const Case& c : cases) {
        DuplicateSearchProgress progress;
        std::ostringstream shown;
        for (const std::uint64_t reported : c.reported) {
            const DuplicateSearchProgress::Shown poll = progress.poll(reported);
            // The space goes in only after something is written, so the first poll has no leading
            // separator.
            shown << (shown.tellp() > 0 ? " " : "") << (poll.fromSearch ? "" : "~") << poll.percent;
        }
        EXPECT_EQ(shown.str(), c.shown);
    }
}

TEST(DuplicateSearchProgress, TheCreepStopsAtThirty) {
    DuplicateSearchProgress progress;
    double shown = 0.0;
    for (int poll = 0; poll < 400; ++poll) {
        // At 0.1 per poll the creep reaches 30 by the 300th poll; the last hundred show it holds
        // there.
        shown = progress.poll(0).percent;
    }
    EXPECT_EQ(shown, 30.0);
}
