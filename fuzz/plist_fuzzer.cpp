#include "FuzzInput.h"
#include "common/PlistValue.h"

#include <cstdlib>

// Whatever parses must write out as XML that parses again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto value = PlistValue::parse(FuzzInput(data, size).text());
    if (!value) {
        return 0;
    }
    (void)value->toString();
    (void)value->toInteger();
    if (!PlistValue::parse(value->toXml())) {
        std::abort();
    }
    return 0;
}
