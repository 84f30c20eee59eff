/*
 * Turns an age choice into a cutoff time once, at construction. Nodes are then tested against that
 * cutoff and a minimum size. A default filter has neither, so it is inactive and matches every
 * node.
 */
#include "largefiles/LargeFileFilter.h"

#include <chrono>

namespace {

int monthsBack(LargeFileFilter::Age age) {
    switch (age) {
    case LargeFileFilter::Age::OneMonth:
        return 1;
    case LargeFileFilter::Age::SixMonths:
        return 6;
    case LargeFileFilter::Age::OneYear:
        return 12;
    case LargeFileFilter::Age::TwoYears:
        return 24;
    case LargeFileFilter::Age::Any:
        break;
    }
    // Any gives 0 months, which cutoffFor turns into no cutoff.
    return 0;
}

} // namespace

LargeFileFilter::LargeFileFilter(Age age, std::uint64_t minimumBytes, std::int64_t nowSeconds)
    : m_minimumBytes(minimumBytes), m_cutoff(cutoffFor(age, nowSeconds)) {}

std::int64_t LargeFileFilter::cutoffFor(Age age, std::int64_t nowSeconds) {
    using namespace std::chrono;
    const int months = monthsBack(age);
    if (months == 0) {
        return kNoCutoff;
    }
    const sys_seconds now{seconds{nowSeconds}};
    const sys_days day = floor<days>(now);
    // Calendar arithmetic can land on a day that does not exist. For example, 31 May minus 6
    // months gives 31 November, which is not ok and becomes 30 November.
    year_month_day date = year_month_day{day} - std::chrono::months{months};
    if (!date.ok()) {
        date = date.year() / date.month() / last;
    }
    // The time of day from nowSeconds is added back, so the cutoff falls at the same clock time on
    // the earlier date.
    return (sys_days{date} + (now - day)).time_since_epoch().count();
}

bool LargeFileFilter::matches(const FileNode& node) const {
    if (!isActive()) {
        return true;
    }
    // The comparison is strict: an item modified exactly at the cutoff is not shown. An expandable
    // folder never matches while a filter is active.
    return !node.canExpand() && node.size >= m_minimumBytes && node.modifiedSeconds() < m_cutoff;
}
