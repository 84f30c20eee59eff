/*
 * A share in percent: 2 GiB used of 8 GiB gives 25.
 */
#include "system/MemoryInfo.h"

double MemoryInfo::usagePercent() const {
    if (totalMemory == 0) {
        return 0;
    }
    return static_cast<double>(usedMemory) / static_cast<double>(totalMemory) * 100.0;
}
