#pragma once

#include "largefiles/FileNode.h"

#include <cstdint>
#include <limits>

// What the large-file list shows of a scan: items of at least a minimum size and, with an
// age, last modified before a cutoff. A folder that can be opened in the list is never shown
// for itself under a filter, only for what it holds, so a filtered removal takes what the
// filter shows and nothing newer or smaller beside it.
class LargeFileFilter {
public:
    enum class Age { Any, OneMonth, SixMonths, OneYear, TwoYears };

    LargeFileFilter() = default;
    LargeFileFilter(Age age, std::uint64_t minimumBytes, std::int64_t nowSeconds);

    // The moment an item must be older than, by the calendar (a month back from 31 March is
    // the last day of February); no cutoff for Any.
    static std::int64_t cutoffFor(Age age, std::int64_t nowSeconds);

    bool isActive() const { return m_minimumBytes > 0 || m_cutoff != kNoCutoff; }
    // Shown for itself: everything without a filter; under one, an item that is no folder to
    // open, large and old enough.
    bool matches(const FileNode& node) const;
    bool operator==(const LargeFileFilter&) const = default;

private:
    static constexpr std::int64_t kNoCutoff = std::numeric_limits<std::int64_t>::max();

    std::uint64_t m_minimumBytes = 0;
    std::int64_t m_cutoff = kNoCutoff;
};
