#include "status/SSMemoryInfo.h"

#include "common/CommUti.h"

double SSMemoryInfo::usagePercent() const {
    if (totalMemory == 0) {
        return 0;
    }
    return static_cast<double>(usedMomory) / static_cast<double>(totalMemory) * 100.0;
}

std::string SSMemoryInfo::covertMemory(std::uint64_t bytes) {
    const float value = static_cast<float>(bytes);
    if (bytes == 0) {
        return CommUti::formatTwoDecimals(0.0f, "KB");
    }
    if (bytes <= 1048575) {
        return CommUti::formatTwoDecimals(value * 0x1p-10f, "KB");
    }
    if (bytes <= 1073741823) {
        return CommUti::formatTwoDecimals(value * 0x1p-20f, "MB");
    }
    return CommUti::formatTwoDecimals(value * 0x1p-30f, "GB");
}
