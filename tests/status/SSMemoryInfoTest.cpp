/*
 * Checks that byte counts format in 1024-based units with two decimals and change unit only at a
 * whole power: 1048575 bytes still reads 1024.00 KB.
 */
#include "status/SSMemoryInfo.h"

#include <gtest/gtest.h>

TEST(SSMemoryInfo, CovertMemoryUsesBinaryUnits) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0.00 KB"},          {1, "0.00 KB"},          {1000000, "976.56 KB"},
        {1048575, "1024.00 KB"}, {1048576, "1.00 MB"},    {1073741823, "1024.00 MB"},
        {1073741824, "1.00 GB"}, {1234567890, "1.15 GB"}, {17179869184, "16.00 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(SSMemoryInfo::covertMemory(bytes), text) << bytes;
    }
}
