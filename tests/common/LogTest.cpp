/*
 * Checks that Log::write fills in printf-style arguments, here a string and a long, and that
 * LogCapture receives each call as one line, in order.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(Log, FormatsPrintfStyleLinesIntoTheSink) {
    LogCapture capture;
    Log::write("verSion----------%s", "1015");
    Log::write("Unable to obtain system version: %ld", -5L);
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"verSion----------1015",
                                                         "Unable to obtain system version: -5"}));
}
