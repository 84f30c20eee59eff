#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Stateless helpers shared by every module: size strings and their parsing, tree sizes, the
// operating-system version. Safe to call from any thread.
//
// Size strings are decimal (1 KB = 1000 bytes) and printed from a 32-bit float with two
// decimals, always with "." as the decimal point whatever the locale.
class CommUti {
public:
    // "0.00 KB" for 0, then KB up to 999999 bytes, MB up to 999999999, GB above (no TB).
    static std::string convertVolSpace(std::uint64_t bytes);
    // "%.0f bytes" up to 999 ("1 byte"; negatives too), then KB, MB, GB, and TB from 10^12.
    static std::string longlongDiskSize(std::int64_t bytes);
    // The same as longlongDiskSize.
    static std::string longlongConvertVolSpace(std::int64_t bytes);

    // Parses a size string back into bytes: the number (as a 32-bit float) times the unit's
    // factor, truncated. Unknown units ("byte" included), no number or an empty string give 0.
    // A TB is 999999995904 bytes, the float nearest to 10^12.
    static std::uint64_t volSpaceFromString(std::string_view text);

    // The logical size of a file, or the sum of the logical sizes of everything below a
    // folder. Symbolic links are never followed and count their own length; folders add
    // nothing; unreadable items count 0.
    static std::uint64_t sizeOfFileRef(const std::filesystem::path& path);

    // The operating-system version in parts; 10.0.0 (and a log line) when it is unknown.
    // Each pointer is written only when given.
    static void getSystemVersionMajor(std::uint32_t* major, std::uint32_t* minor,
                                      std::uint32_t* bugFix);
    // Major and two-digit minor as one number: 10.9 gives 1009, 10.13 gives 1013.
    static std::uint32_t getSystemVersion();

    // True when the item at path is itself a symbolic link.
    static bool isFileSymbolicLink(const std::filesystem::path& path);

    // Prints a float with two decimals and the unit, locale-independent ("%0.2f <unit>").
    static std::string formatTwoDecimals(float value, std::string_view unit);
};
