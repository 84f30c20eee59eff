/*
 * Answers the version facility with fixed numbers for the four known selectors. Any other selector
 * returns the unknown-selector code and leaves response unwritten.
 */
#include "platform/base/LinuxSystemVersionSource.h"

namespace {
constexpr long kUnknownSelector = -5551; // the classic "gestaltUndefSelectorErr"
}

// response is written without a null check, so a caller asking a known selector must pass a valid
// pointer.
long LinuxSystemVersionSource::gestalt(std::uint32_t selector, std::int32_t* response) const {
    switch (selector) {
    case kCombined:
        *response = 0x1099;
        return 0;
    case kMajor:
        *response = 10;
        return 0;
    case kMinor:
        *response = 15;
        return 0;
    case kBugFix:
        *response = 0;
        return 0;
    default:
        return kUnknownSelector;
    }
}
