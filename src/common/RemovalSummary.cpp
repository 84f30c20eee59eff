/*
 * Builds the words of a removal's end report from what was gathered: freed and stayed byte totals,
 * the reasons items stayed, and a stopped flag. Sizes go through CommUti's volume formatter,
 * counts get singular or plural words, and long lists are cut to a few lines followed by an "and N
 * more" line.
 */
#include "common/RemovalSummary.h"

#include "common/CommUti.h"

#include <algorithm>

namespace {

std::string sizeText(std::uint64_t bytes) {
    return CommUti::longlongConvertVolSpace(static_cast<std::int64_t>(bytes));
}

// The first shown lines, then "and N more" with the ending given.
std::vector<std::string> firstOf(const std::vector<std::string>& lines, std::size_t shown,
                                 const char* ending) {
    // With 7 lines and 5 shown, the result is the first 5 plus "and 2 more" with the ending. With
    // 3 lines, the list comes back whole and no extra line is added.
    shown = std::min(lines.size(), shown);
    std::vector<std::string> first(lines.begin(),
                                   lines.begin() + static_cast<std::ptrdiff_t>(shown));
    if (lines.size() > shown) {
        first.push_back("and " + std::to_string(lines.size() - shown) + " more" + ending);
    }
    return first;
}

} // namespace

void RemovalSummary::addStayed(std::string reason, std::uint64_t bytes) {
    // Reasons are kept in call order, and the bytes add up into the stayed total.
    m_reasons.push_back(std::move(reason));
    m_stayedBytes += bytes;
}

std::string RemovalSummary::heading(const Wording& wording) const {
    // A stopped job uses the stopped heading when the wording has one, otherwise the incomplete
    // one. A job that was not stopped is incomplete when any item stayed.
    if (m_stopped) {
        return wording.stopped != nullptr ? wording.stopped : wording.incomplete;
    }
    return anyStayed() ? wording.incomplete : wording.completed;
}

std::string RemovalSummary::freedText() const {
    return sizeText(m_freedBytes);
}

std::string RemovalSummary::stayedLine(const Wording& wording) const {
    // Returns empty when nothing stayed.
    if (!anyStayed()) {
        return {};
    }
    return counted(stayedCount(), wording) + " (" + sizeText(m_stayedBytes) +
           ") could not be removed.";
}

std::vector<std::string> RemovalSummary::firstReasons() const {
    return firstOf(m_reasons, kReasonsShown, ".");
}

std::string RemovalSummary::counted(std::size_t count, const Wording& wording) {
    return counted(count, wording.one, wording.many);
}

std::string RemovalSummary::counted(std::size_t count, const char* one, const char* many) {
    // Zero takes the plural: "0 seconds", "1 second", "2 seconds".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::vector<std::string> RemovalSummary::firstNames(const std::vector<std::string>& names) {
    // Names get no ending after "more".
    return firstOf(names, kNamesShown, "");
}
