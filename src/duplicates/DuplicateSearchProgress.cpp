/*
 * Turns each polled percentage into the ring's figure: the search's own once above 5 and at or
 * above the highest shown, otherwise a creep capped at 30.
 */
#include "duplicates/DuplicateSearchProgress.h"

#include <algorithm>

namespace {

constexpr double kFirstShown = 5.0;
constexpr double kCreepStep = 0.1;
constexpr double kCreepCap = 30.0;

} // namespace

DuplicateSearchProgress::Shown DuplicateSearchProgress::poll(std::uint64_t reported) {
    const auto percent = static_cast<double>(reported);
    if (percent > kFirstShown && percent >= m_highWater) {
        m_highWater = percent;
        return {percent, true};
    }
    m_creep = std::min(m_creep + kCreepStep, kCreepCap);
    return {m_creep, false};
}
