/*
 * Reads the pass count from the user's settings plist and turns it into srm options.
 * getEraserTimes never returns less than 1, and optionString and passCount treat the same three
 * counts as special.
 */
#include "shredder/EraserScheme.h"

#include "common/PlistValue.h"
#include "platform/base/Domains.h"

std::filesystem::path EraserScheme::userDefaultsFile() {
    return Domains::configHome() / "tidewell" / "UserDefaults.plist";
}

std::int64_t EraserScheme::getEraserTimes() {
    const auto settings = PlistValue::fromFile(userDefaultsFile());
    const PlistValue* times = settings ? settings->find("EraserTimes") : nullptr;
    // No settings, no key, a value that is not an integer, or a value below 1 all give one pass;
    // for example, 0 or -4 gives 1.
    if (times == nullptr || !times->isInteger() || times->toInteger() < 1) {
        return 1;
    }
    return times->toInteger();
}

std::string EraserScheme::optionString(std::int64_t eraserTimes) {
    switch (eraserTimes) {
    case 35:
        return "-fvrz";
    case 7:
        return "-fmvrz";
    case 3:
        return "-fEvrz";
    default:
        return "-fsvrz";
    }
}

int EraserScheme::passCount(std::int64_t eraserTimes) {
    return eraserTimes == 35 || eraserTimes == 7 || eraserTimes == 3 ? static_cast<int>(eraserTimes)
                                                                     : 1;
}
