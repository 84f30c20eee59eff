/*
 * Checks LargeFileFilter: cutoffFor turns an age choice and a current time in seconds into the
 * oldest allowed modification time, and matches tests a node against that age limit and a minimum
 * size. A default filter is inactive and lets every node through.
 */
#include "largefiles/LargeFileFilter.h"

#include <gtest/gtest.h>

namespace {

// 2024-03-31 10:00:00 UTC.
constexpr std::int64_t kNow = 1'711'879'200;

} // namespace

// Each cutoff is kNow minus a calendar span, not a fixed multiple of a day: the gaps are 31, 183,
// 366 and 731 days of 86,400 s, so a fixed 365-day year would be a day off here.
TEST(LargeFileFilter, CutoffsGoBackByTheCalendar) {
    const struct {
        LargeFileFilter::Age age;
        std::int64_t cutoff;
    } cases[] = {
        // The last day of February in a leap year, same time of day.
        {LargeFileFilter::Age::OneMonth, 1'709'200'800},  // 2024-02-29 10:00
        {LargeFileFilter::Age::SixMonths, 1'696'068'000}, // 2023-09-30 10:00
        {LargeFileFilter::Age::OneYear, 1'680'256'800},   // 2023-03-31 10:00
        {LargeFileFilter::Age::TwoYears, 1'648'720'800},  // 2022-03-31 10:00
    };
    for (const auto& step : cases) {
        EXPECT_EQ(LargeFileFilter::cutoffFor(step.age, kNow), step.cutoff)
            << static_cast<int>(step.age);
    }
}

TEST(LargeFileFilter, MatchesFilesLargeAndOldEnoughNeverAnOpenableFolder) {
    // 1,600,000,000 is older than every cutoff here, while kNow - 3600 is one hour old and fails
    // every age limit.
    FileNode oldLarge("/r/old-large", 1'600'000'000, false, nullptr);
    oldLarge.size = 200;
    FileNode oldSmall("/r/old-small", 1'600'000'000, false, nullptr);
    oldSmall.size = 10;
    FileNode newLarge("/r/new-large", kNow - 3600, false, nullptr);
    newLarge.size = 200;
    // This folder is old and large but has a child, so every active filter is expected to reject
    // it; the empty folder keeps size 0 and is judged like a file: old enough, too small.
    FileNode folder("/r/folder", 1'600'000'000, true, nullptr);
    folder.size = 500;
    folder.children().push_back(std::make_unique<FileNode>("in", 0, false, &folder));
    FileNode emptyFolder("/r/empty", 1'600'000'000, true, nullptr);

    // The arguments are age, minimum size and current time; size 0 turns the size limit off and
    // Age::Any the age limit.
    const LargeFileFilter none;
    const LargeFileFilter oldOnly(LargeFileFilter::Age::OneYear, 0, kNow);
    const LargeFileFilter largeOnly(LargeFileFilter::Age::Any, 100, kNow);
    const LargeFileFilter both(LargeFileFilter::Age::OneYear, 100, kNow);
    EXPECT_FALSE(none.isActive());
    const struct {
        const FileNode* node;
        bool none, oldOnly, largeOnly, both;
    } cases[] = {
        {&oldLarge, true, true, true, true},      {&oldSmall, true, true, false, false},
        {&newLarge, true, false, true, false},    {&folder, true, false, false, false},
        {&emptyFolder, true, true, false, false},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.node->path());
        EXPECT_EQ(none.matches(*step.node), step.none);
        EXPECT_EQ(oldOnly.matches(*step.node), step.oldOnly);
        EXPECT_EQ(largeOnly.matches(*step.node), step.largeOnly);
        EXPECT_EQ(both.matches(*step.node), step.both);
    }
}
