/*
 * Parses fuzz input with ProcessStat::parse and discards the result.
 */
#include "FuzzInput.h"
#include "platform/apps/ProcessStat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)ProcessStat::parse(FuzzInput(data, size).text());
    return 0;
}
