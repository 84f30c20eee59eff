/*
 * Parses fuzz input with OsRelease::parse and discards the result.
 */
#include "FuzzInput.h"
#include "status/OsRelease.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)OsRelease::parse(FuzzInput(data, size).text());
    return 0;
}
