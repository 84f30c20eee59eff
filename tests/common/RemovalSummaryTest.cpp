#include "common/RemovalSummary.h"

#include <gtest/gtest.h>

namespace {

const RemovalSummary::Wording kWords{"Done", "Not all done", "item", "items", "Stopped"};

RemovalSummary stayedOf(int count) {
    RemovalSummary summary;
    summary.addFreed(7000);
    for (int i = 0; i < count; ++i) {
        summary.addStayed("/f" + std::to_string(i) + ": Permission denied", 1500);
    }
    return summary;
}

} // namespace

// An end page names what stayed: a count with its noun, the bytes, and the first reasons.
TEST(RemovalSummary, SaysWhatStayedAndWhy) {
    struct Case {
        int stayed;
        const char* heading;
        const char* line;
        std::vector<std::string> reasons;
    };
    const Case cases[] = {
        {0, "Done", "", {}},
        {1, "Not all done", "1 item (1.50 KB) could not be removed.", {"/f0: Permission denied"}},
        {3,
         "Not all done",
         "3 items (4.50 KB) could not be removed.",
         {"/f0: Permission denied", "/f1: Permission denied", "/f2: Permission denied"}},
        {5,
         "Not all done",
         "5 items (7.50 KB) could not be removed.",
         {"/f0: Permission denied", "/f1: Permission denied", "/f2: Permission denied",
          "and 2 more."}},
    };
    for (const Case& c : cases) {
        const RemovalSummary summary = stayedOf(c.stayed);
        EXPECT_EQ(summary.heading(kWords), c.heading) << c.stayed;
        EXPECT_EQ(summary.stayedLine(kWords), c.line) << c.stayed;
        EXPECT_EQ(summary.firstReasons(), c.reasons) << c.stayed;
        // What stayed is never counted as freed.
        EXPECT_EQ(summary.freedText(), "7.00 KB") << c.stayed;
    }
}

// Items a stop left unreached did not go either: a stopped removal never reads as done.
TEST(RemovalSummary, AStopIsNeverShownAsDone) {
    RemovalSummary summary = stayedOf(0);
    summary.setStopped();
    EXPECT_EQ(summary.heading(kWords), "Stopped");
    EXPECT_EQ(summary.heading({"Done", "Not all done", "item", "items"}), "Not all done");
}
