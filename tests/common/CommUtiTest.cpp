/*
 * Unit-tests the CommUti helpers: the size strings, which are decimal with two places, and their
 * parsing back to bytes, the system-version lookup, and the symbolic-link check. convertVolSpace
 * stops at GB. longlongDiskSize and longlongConvertVolSpace print whole bytes below 1000 and go on
 * to TB. volSpaceFromString reverses the format through a float. The version tests swap the
 * platform's version source for a fake through ScopedPlatform and capture the log to check what is
 * reported.
 */
#include "common/CommUti.h"

#include "fakes/base/FakeVersionSource.h"
#include "platform/base/SystemVersionSource.h"
#include "support/LogCapture.h"
#include "support/ScopedPlatform.h"
#include "support/TempTree.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

// Steps are powers of 1000: under 1000 bytes still shows KB (999 → 0.999 → "1.00 KB"), and 1e12
// stays "1000.00 GB" because no TB step exists.
TEST(CommUti, ConvertVolSpaceUsesDecimalUnitsWithoutTerabytes) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0.00 KB"},
        {1, "0.00 KB"},
        {500, "0.50 KB"},
        {999, "1.00 KB"},
        {1000, "1.00 KB"},
        {999999, "1000.00 KB"},
        {1000000, "1.00 MB"},
        {1234567, "1.23 MB"},
        {999999999, "1000.00 MB"},
        {1000000000, "1.00 GB"},
        {1234567890, "1.23 GB"},
        {999999999999, "1000.00 GB"},
        {1000000000000, "1000.00 GB"},
        {5000000000000, "5000.00 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(CommUti::convertVolSpace(bytes), text) << bytes;
    }
}

// Under 1000 the value prints as whole bytes, singular for 1 and with the sign kept for negatives;
// 1e12 moves to "1.00 TB".
TEST(CommUti, LonglongDiskSizeCountsBytesAndTerabytes) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1, "1 byte"},
        {999, "999 bytes"},
        {-5, "-5 bytes"},
        {1000, "1.00 KB"},
        {999999, "1000.00 KB"},
        {1000000, "1.00 MB"},
        {999999999, "1000.00 MB"},
        {1000000000, "1.00 GB"},
        {999999999999, "1000.00 GB"},
        {1000000000000, "1.00 TB"},
        {5000000000000, "5.00 TB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(CommUti::longlongDiskSize(bytes), text) << bytes;
        // Both functions must give the same text for every case.
        EXPECT_EQ(CommUti::longlongConvertVolSpace(bytes), text) << bytes;
    }
}

TEST(CommUti, SizeStringsRoundTheFloatAsPrintfDoes) {
    // An exact half goes to the even digit (0.125 -> 0.12, 0.375 -> 0.38); 1.005 and 0.015 lie
    // just below the half as floats. 1065 and 1005000001 would print 1.06 KB and 1.01 GB from
    // a double quotient: the number printed is a float.
    struct Case {
        std::int64_t bytes;
        const char* convertVolSpace;
        const char* longlongDiskSize;
    };
    const Case cases[] = {
        {15, "0.01 KB", "15 bytes"},
        {125, "0.12 KB", "125 bytes"},
        {375, "0.38 KB", "375 bytes"},
        {1005, "1.00 KB", "1.00 KB"},
        {1065, "1.07 KB", "1.07 KB"},
        {1125, "1.12 KB", "1.12 KB"},
        {1375, "1.38 KB", "1.38 KB"},
        {1125000, "1.12 MB", "1.12 MB"},
        {1375000, "1.38 MB", "1.38 MB"},
        {1125000000, "1.12 GB", "1.12 GB"},
        {1375000000, "1.38 GB", "1.38 GB"},
        {1005000001, "1.00 GB", "1.00 GB"},
        {1125000000000, "1125.00 GB", "1.12 TB"},
        {1375000000000, "1375.00 GB", "1.38 TB"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommUti::convertVolSpace(static_cast<std::uint64_t>(c.bytes)), c.convertVolSpace)
            << c.bytes;
        EXPECT_EQ(CommUti::longlongDiskSize(c.bytes), c.longlongDiskSize) << c.bytes;
    }
}

// The number is read as a float before scaling, so "1.23 GB" gives 1230000019, not 1230000000.
// Lower-case units, a missing or non-numeric value, a negative value and a "byte" unit all give 0;
// leading spaces are accepted.
TEST(CommUti, VolSpaceFromStringKeepsTheFloatError) {
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"1.50 KB", 1500},
        {"0.50 KB", 500},
        {"12.34 MB", 12340000},
        {"1.23 GB", 1230000019},
        {"1.00 TB", 999999995904},
        {"0.00 KB", 0},
        {"5 byte", 0},
        {"", 0},
        {"KB", 0},
        {"abc KB", 0},
        {"  2.00 KB", 2000},
        {"1.00 kb", 0},
        {"5000.00 GB", 5000000000000},
        {"-1.00 KB", 0},
    };
    for (const auto& [text, bytes] : cases) {
        EXPECT_EQ(CommUti::volSpaceFromString(text), bytes) << text;
    }
}

// The strings must use "." even when LC_NUMERIC would use ",".
TEST(CommUti, SizeStringsIgnoreTheProcessLocale) {
    // The GUI runs with the user's locale, where the decimal point may be a comma.
    TempTree tree;
    const auto compiled = tree.root() / "de_DE.UTF-8";
    const std::string command =
        "localedef -c -i de_DE -f UTF-8 '" + compiled.string() + "' >/dev/null 2>&1";
    // localedef -c can exit non-zero on warnings and still write the locale, so the test skips
    // only when nothing was compiled.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(compiled)) {
        GTEST_SKIP() << "localedef could not build de_DE";
    }
    // LOCPATH makes setlocale find the locale compiled into the tree.
    tree.setEnv("LOCPATH", tree.root().string());
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // call.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(CommUti::convertVolSpace(1234567890), "1.23 GB");
    EXPECT_EQ(CommUti::volSpaceFromString("1.50 KB"), 1500u);
    std::setlocale(LC_NUMERIC, previous.c_str());
}

namespace {

// answers maps a version selector to what the fake source returns; the rest are the expected parts
// and the combined number.
struct VersionCase {
    const char* name;
    std::map<std::uint32_t, std::int32_t> answers;
    std::uint32_t major, minor, bugFix, number;
};

// Copies the current services and swaps in only the version source; it stores a pointer, so source
// must outlive the returned value.
PlatformServices withVersion(const SystemVersionSource& source) {
    PlatformServices services = PlatformServices::current();
    services.systemVersion = &source;
    return services;
}

} // namespace

TEST(CommUti, SystemVersionFromCombinedCodeOrParts) {
    using S = SystemVersionSource;
    // The combined number is major × 100 + minor: 10.3.9 → 1003 and 10.13.6 → 1013; the bug-fix
    // part is not included.
    const VersionCase cases[] = {
        {"binary-coded 10.3.9", {{S::kCombined, 0x1039}}, 10, 3, 9, 1003},
        {"parts 10.13.6",
         {{S::kCombined, 0x1099}, {S::kMajor, 10}, {S::kMinor, 13}, {S::kBugFix, 6}},
         10,
         13,
         6,
         1013},
        {"parts 10.9.5",
         {{S::kCombined, 0x1095}, {S::kMajor, 10}, {S::kMinor, 9}, {S::kBugFix, 5}},
         10,
         9,
         5,
         1009},
        {"parts 10.10",
         {{S::kCombined, 0x10A0}, {S::kMajor, 10}, {S::kMinor, 10}, {S::kBugFix, 0}},
         10,
         10,
         0,
         1010},
    };
    for (const auto& c : cases) {
        FakeVersionSource source(c.answers);
        ScopedPlatform wired(withVersion(source));
        std::uint32_t major = 0, minor = 0, bugFix = 0;
        CommUti::getSystemVersionMajor(&major, &minor, &bugFix);
        EXPECT_EQ(std::tie(major, minor, bugFix), std::tie(c.major, c.minor, c.bugFix)) << c.name;
        // Started before getSystemVersion so the line that call logs is captured.
        LogCapture log;
        EXPECT_EQ(CommUti::getSystemVersion(), c.number) << c.name;
        EXPECT_TRUE(log.contains("verSion----------" + std::to_string(c.number))) << c.name;
    }
}

TEST(CommUti, UnknownSystemVersionReadsAsTenAndIsLogged) {
    using S = SystemVersionSource;
    // An empty answer set, and one without the bug-fix part, both count as failure and fall back
    // to 10.0.
    const std::map<std::uint32_t, std::int32_t> failing[] = {
        {}, {{S::kCombined, 0x1099}, {S::kMajor, 10}, {S::kMinor, 15}}};
    for (const auto& answers : failing) {
        FakeVersionSource source(answers);
        ScopedPlatform wired(withVersion(source));
        LogCapture log;
        // Preset to 7 to show both are overwritten; minor is passed as null, which the call must
        // accept.
        std::uint32_t major = 7, bugFix = 7;
        CommUti::getSystemVersionMajor(&major, nullptr, &bugFix);
        EXPECT_EQ(major, 10u);
        EXPECT_EQ(bugFix, 0u);
        EXPECT_TRUE(log.contains("Unable to obtain system version: -5551"));
        // The fallback 10.0 gives 10 × 100 + 0 = 1000.
        EXPECT_EQ(CommUti::getSystemVersion(), 1000u);
    }
}

TEST(CommUti, LinuxAnswersTheNewestVersion) {
    // Uses the platform's own source, not a fake.
    EXPECT_EQ(CommUti::getSystemVersion(), 1015u);
}

// The item itself is checked, so a link counts even to a folder or a missing target, while a
// missing path is false.
TEST(CommUti, IsFileSymbolicLinkLooksAtTheItemItself) {
    TempTree tree;
    const auto file = tree.write("file", "x");
    const auto folder = tree.mkdir("folder");
    const auto link = tree.symlink(folder.string(), "link");
    const auto dangling = tree.symlink("/nonexistent/target", "dangling");
    EXPECT_FALSE(CommUti::isFileSymbolicLink(file));
    EXPECT_FALSE(CommUti::isFileSymbolicLink(folder));
    EXPECT_TRUE(CommUti::isFileSymbolicLink(link));
    EXPECT_TRUE(CommUti::isFileSymbolicLink(dangling));
    EXPECT_FALSE(CommUti::isFileSymbolicLink(tree.root() / "missing"));
}
