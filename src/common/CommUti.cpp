/*
 * Turns byte counts into decimal size strings and back, and answers a few questions about the
 * system. Every formatter goes through fixed(), which prints with std::to_chars, so the decimal
 * point is always "." whatever the locale. volSpaceFromString reverses a formatted string: it cuts
 * off the three-character unit suffix, reads the leading float and scales it by the unit's factor.
 * The version helpers ask the platform's system-version source taken from PlatformServices, and
 * the tree-size and symbolic-link tests work on paths directly.
 */
#include "common/CommUti.h"

#include "common/Log.h"
#include "common/TreeSizeWalker.h"
#include "platform/base/PlatformServices.h"
#include "platform/base/SystemVersionSource.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// Print widens the float to a double, then rounds to two decimals like printf.
std::string fixed(double value, int decimals, std::string_view unit) {
    // 64 characters hold any float in fixed notation with two decimals, since the largest float
    // has 39 digits before the point.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string text(buffer, result.ptr);
    text += ' ';
    text += unit;
    return text;
}

// Leading blanks skipped, trailing junk ignored, no number gives 0.
float leadingFloat(std::string_view text) {
    // std::from_chars does not skip whitespace, so blanks and tabs are dropped here first.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    float value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number beyond float range also reports an error, so it gives 0 as well.
    return result.ec == std::errc() ? value : 0.0f;
}

double unitFactor(std::string_view text) {
    // Only the end of the whole string is tested, so "2.50 MB" matches "MB" whatever comes before
    // it.
    if (text.ends_with("KB")) {
        return 1000.0;
    }
    if (text.ends_with("MB")) {
        return 1000000.0;
    }
    if (text.ends_with("GB")) {
        return 1000000000.0;
    }
    if (text.ends_with("TB")) {
        return 999999995904.0;
    }
    return 0.0;
}

} // namespace

std::string CommUti::formatTwoDecimals(float value, std::string_view unit) {
    return fixed(value, 2, unit);
}

std::string CommUti::convertVolSpace(std::uint64_t bytes) {
    // Counts above 2^24 are not exact as a float, so their low digits are lost before the
    // division.
    const float value = static_cast<float>(bytes);
    if (bytes == 0) {
        return formatTwoDecimals(0.0f, "KB");
    }
    if (bytes <= 999999) {
        return formatTwoDecimals(value / 1000.0f, "KB");
    }
    if (bytes <= 999999999) {
        // 1500000 bytes becomes 1500000.0f / 1000000 = 1.5, printed as "1.50 MB".
        return formatTwoDecimals(value / 1000000.0f, "MB");
    }
    return formatTwoDecimals(value / 1000000000.0f, "GB");
}

std::string CommUti::longlongDiskSize(std::int64_t bytes) {
    const double value = static_cast<double>(bytes);
    if (bytes <= 999) {
        // With zero decimals the count prints as a whole number: "999 bytes", "1 byte", and "0
        // bytes" for 0.
        return fixed(static_cast<float>(bytes), 0, bytes == 1 ? "byte" : "bytes");
    }
    if (bytes <= 999999) {
        // Here the division runs in double and only the quotient is narrowed; for example 1234
        // gives 1.234, printed as "1.23 KB".
        return formatTwoDecimals(static_cast<float>(value / 1000.0), "KB");
    }
    if (bytes <= 999999999) {
        return formatTwoDecimals(static_cast<float>(value / 1e6), "MB");
    }
    if (bytes <= 999999999999) {
        return formatTwoDecimals(static_cast<float>(value / 1e9), "GB");
    }
    return formatTwoDecimals(static_cast<float>(value / 1e12), "TB");
}

std::string CommUti::longlongConvertVolSpace(std::int64_t bytes) {
    return longlongDiskSize(bytes);
}

std::uint64_t CommUti::volSpaceFromString(std::string_view text) {
    // Three characters or fewer cannot hold a number as well as the space and two-letter unit that
    // are cut off below.
    if (text.size() <= 3) {
        return 0;
    }
    // Dropping the last three characters removes " MB" and the like: "2.50 MB" reads 2.5, which
    // times 1000000 gives 2500000. "5 bytes" reads 5, but its unit factor is 0.
    const float number = leadingFloat(text.substr(0, text.size() - 3));
    const double bytes = static_cast<double>(number) * unitFactor(text);
    // Only the formatter's own strings are parsed, but a hand-made negative or huge number
    // must not turn into a wrapped count.
    if (!(bytes > 0)) {
        return 0;
    }
    // The limit rounds to 2^64 as a double, and converting a value that large to uint64 is
    // undefined, so it saturates instead.
    if (bytes >= 18446744073709551615.0) {
        return UINT64_MAX;
    }
    return static_cast<std::uint64_t>(bytes);
}

std::uint64_t CommUti::sizeOfFileRef(const std::filesystem::path& path) {
    return TreeSizeWalker::totalSize(path);
}

void CommUti::getSystemVersionMajor(std::uint32_t* major, std::uint32_t* minor,
                                    std::uint32_t* bugFix) {
    const SystemVersionSource& source = *PlatformServices::current().systemVersion;
    std::int32_t parts[3] = {10, 0, 0};
    std::int32_t combined = 0;
    long error = source.gestalt(SystemVersionSource::kCombined, &combined);
    // The combined answer packs the version in nibbles: 0x1039 splits into 1*10+0 = 10, then 3 and
    // 9. Answers above 0x103F are not split; each part is asked for separately instead.
    if (error == 0 && combined <= 0x103F) {
        parts[0] = ((combined >> 12) & 0xF) * 10 + ((combined >> 8) & 0xF);
        parts[1] = (combined >> 4) & 0xF;
        parts[2] = combined & 0xF;
    } else if (error == 0) {
        const std::uint32_t selectors[3] = {
            SystemVersionSource::kMajor, SystemVersionSource::kMinor, SystemVersionSource::kBugFix};
        // The loop stops at the first failing selector, and any parts already read are then
        // replaced by the defaults below.
        for (int i = 0; i < 3 && error == 0; ++i) {
            error = source.gestalt(selectors[i], &parts[i]);
        }
    }
    if (error != 0) {
        Log::write("Unable to obtain system version: %ld", error);
        parts[0] = 10;
        parts[1] = 0;
        parts[2] = 0;
    }
    std::uint32_t* outputs[3] = {major, minor, bugFix};
    for (int i = 0; i < 3; ++i) {
        if (outputs[i] != nullptr) {
            *outputs[i] = static_cast<std::uint32_t>(parts[i]);
        }
    }
}

std::uint32_t CommUti::getSystemVersion() {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    getSystemVersionMajor(&major, &minor, nullptr);
    // "%u%@" of the major and the minor, the minor as "0%u" below 10.
    char version[32];
    // 32 bytes fit two 32-bit unsigned numbers, the padding zero and the terminator.
    std::snprintf(version, sizeof version, minor < 10 ? "%u0%u" : "%u%u", major, minor);
    Log::write("verSion----------%s", version);
    return static_cast<std::uint32_t>(std::strtoul(version, nullptr, 10));
}

bool CommUti::isFileSymbolicLink(const std::filesystem::path& path) {
    struct stat info {};
    // lstat does not follow the link, so the mode is the link's own; a missing path fails the call
    // and gives false.
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}
