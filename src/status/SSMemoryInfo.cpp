/*
 * Memory use as a percent of the total, giving 0 for an unknown total.
 */
#include "status/SSMemoryInfo.h"

double SSMemoryInfo::usagePercent() const {
    if (totalMemory == 0) {
        return 0;
    }
    return static_cast<double>(usedMomory) / static_cast<double>(totalMemory) * 100.0;
}
