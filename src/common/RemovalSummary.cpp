#include "common/RemovalSummary.h"

#include "common/CommUti.h"

#include <algorithm>

namespace {

std::string sizeText(std::uint64_t bytes) {
    return CommUti::longlongConvertVolSpace(static_cast<std::int64_t>(bytes));
}

} // namespace

void RemovalSummary::addStayed(std::string reason, std::uint64_t bytes) {
    m_reasons.push_back(std::move(reason));
    m_stayedBytes += bytes;
}

std::string RemovalSummary::heading(const Wording& wording) const {
    if (m_stopped) {
        return wording.stopped != nullptr ? wording.stopped : wording.incomplete;
    }
    return anyStayed() ? wording.incomplete : wording.completed;
}

std::string RemovalSummary::freedText() const {
    return sizeText(m_freedBytes);
}

std::string RemovalSummary::stayedLine(const Wording& wording) const {
    if (!anyStayed()) {
        return {};
    }
    return std::to_string(stayedCount()) + " " + (stayedCount() == 1 ? wording.one : wording.many) +
           " (" + sizeText(m_stayedBytes) + ") could not be removed.";
}

std::vector<std::string> RemovalSummary::firstReasons() const {
    const std::size_t shown = std::min(m_reasons.size(), kReasonsShown);
    std::vector<std::string> lines(m_reasons.begin(),
                                   m_reasons.begin() + static_cast<std::ptrdiff_t>(shown));
    if (m_reasons.size() > shown) {
        lines.push_back("and " + std::to_string(m_reasons.size() - shown) + " more.");
    }
    return lines;
}
