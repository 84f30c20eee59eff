/*
 * Parses fuzz input with CommUti::volSpaceFromString and discards the result.
 */
#include "FuzzInput.h"
#include "common/CommUti.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)CommUti::volSpaceFromString(FuzzInput(data, size).text());
    return 0;
}
