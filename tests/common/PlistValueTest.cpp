/*
 * Tests how PlistValue reads and writes property lists, using libplist directly to make a binary
 * form of a value and hand-built bytes for a damaged binary list. Values must come back equal from
 * both XML and binary, with dictionary keys in insertion order. Unparsable input or files give an
 * empty result. The lenient readers map odd types to false or 0 and clamp large reals. Writes
 * replace the target file whole and leave no temporary behind, dates outside 32 bits are clamped
 * on write, and every parsable file in a fuzz corpus must write back to XML that parses again.
 */
#include "common/PlistValue.h"

#include "support/TempTree.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <plist/plist.h>

// Readable failure messages.
void PrintTo(const PlistValue& value, std::ostream* out) {
    *out << value.toXml();
}

namespace {

// Holds every value kind the tests compare: string, bool, 64-bit integer, real, data, date, an
// array of mixed items and a nested dictionary. "zeta" is inserted first so insertion order
// differs from sorted order.
PlistValue sample() {
    PlistValue value = PlistValue::dict();
    value.set("zeta", "last key first");
    value.set("flag", true);
    value.set("count", std::int64_t{1234567890123});
    value.set("ratio", 0.25);
    // Bytes 0, 1, 254 and 255 cover both ends of the unsigned byte range.
    value.set("bytes", PlistValue::Data{0, 1, 254, 255});
    value.set("when", PlistValue::Date{86400});
    PlistValue list = PlistValue::array();
    list.append("one");
    list.append(2);
    value.set("list", list);
    PlistValue nested = PlistValue::dict();
    nested.set("SupportTeam", "https://example.invalid/support");
    value.set("en", nested);
    return value;
}

// Parses the XML text into a libplist node and writes that node out as binary. The buffer is
// copied into a string before plist_to_bin_free releases it, and the node is released with
// plist_free.
std::string toBinary(const PlistValue& value) {
    plist_t node = nullptr;
    const std::string xml = value.toXml();
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    std::string binary(bytes, length);
    plist_to_bin_free(bytes);
    plist_free(node);
    return binary;
}

// A binary list whose only object is the given bytes.
std::string oneObjectBinary(std::string_view object) {
    std::string bytes = "bplist00";
    bytes += object;
    // This is the size so far, the 8-byte header plus the object, so a four-byte object gives 12.
    const char offsetTable = static_cast<char>(bytes.size());
    bytes += '\x08';                            // where the object starts
    bytes += std::string(6, '\0') + "\x01\x01"; // offset and reference sizes
    bytes += std::string(7, '\0') + '\x01';     // one object
    bytes += std::string(8, '\0');              // the top object is the first
    bytes += std::string(7, '\0') + offsetTable;
    return bytes;
}

} // namespace

// The XML reader and the binary reader must both rebuild a value equal to the original.
TEST(PlistValue, XmlAndBinaryFormsReadBackEqual) {
    const PlistValue value = sample();
    EXPECT_EQ(PlistValue::parse(value.toXml()), value);
    EXPECT_EQ(PlistValue::parse(toBinary(value)), value);
    // Keys keep their order, so a rewritten file keeps its layout.
    EXPECT_EQ(value.dictItems()->front().first, "zeta");
}

// Empty text, plain text, a missing file and a cut-off XML document each give an empty result
// instead of throwing.
TEST(PlistValue, NotAPropertyListGivesNothing) {
    TempTree tree;
    EXPECT_FALSE(PlistValue::parse(""));
    EXPECT_FALSE(PlistValue::parse("plain text"));
    EXPECT_FALSE(PlistValue::fromFile(tree.root() / "missing.plist"));
    EXPECT_FALSE(PlistValue::fromFile(tree.write("broken.plist", "<plist><dict><key>")));
}

TEST(PlistValue, LenientReadersTakeOddValuesAsZero) {
    struct Case {
        PlistValue value;
        bool boolean;
        std::int64_t integer;
    };
    // Among these cases only true and the integer 7 read as true. The string "42" reads as the
    // integer 42 but as false. 3.9 truncates to 3 and NaN gives 0. 1e30 and -1e30 saturate to the
    // int64 limits.
    const Case cases[] = {
        {PlistValue(), false, 0},
        {PlistValue(true), true, 0},
        {PlistValue(7), true, 7},
        {PlistValue("42"), false, 42},
        {PlistValue("junk"), false, 0},
        {PlistValue(3.9), false, 3},
        {PlistValue::dict(), false, 0},
        {PlistValue(std::nan("")), false, 0},
        {PlistValue(1e30), false, std::numeric_limits<std::int64_t>::max()},
        {PlistValue(-1e30), false, std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toBool(), c.boolean) << c.value.toXml();
        EXPECT_EQ(c.value.toInteger(), c.integer) << c.value.toXml();
    }
    // find on a value that is not a dictionary gives nullptr instead of failing.
    EXPECT_EQ(PlistValue(5).find("key"), nullptr);
}

// The old text is not a plist, so reading back the sample shows the file was replaced whole. No
// entry starting with a dot and the file's name may stay in the folder, and writing into a folder
// that does not exist fails.
TEST(PlistValue, WriteReplacesTheFileWhole) {
    TempTree tree;
    const auto path = tree.write("settings.plist", "old contents that are not a plist");
    ASSERT_TRUE(sample().writeXml(path));
    EXPECT_EQ(PlistValue::fromFile(path), sample());
    for (const auto& entry : std::filesystem::directory_iterator(tree.root())) {
        EXPECT_FALSE(entry.path().filename().string().starts_with(".settings.plist"))
            << "temporary file left behind: " << entry.path();
    }
    EXPECT_FALSE(sample().writeXml(tree.root() / "no-such-folder/settings.plist"));
}

// Damaged files must read as something, never abort: a string with a NUL inside reads up to
// the NUL.
TEST(PlistValue, BinaryStringWithNulReadsUpToIt) {
    // A well-formed three-character string reads back whole, while the same layout with a NUL as
    // the second character reads only up to "a".
    EXPECT_EQ(PlistValue::parse(oneObjectBinary("\x53"
                                                "ab!")),
              PlistValue("ab!"));
    EXPECT_EQ(PlistValue::parse(oneObjectBinary(std::string("\x53"
                                                            "a\0b",
                                                            4))),
              PlistValue("a"));
}

// A date beyond what libplist can store is written as the nearest one it can.
TEST(PlistValue, DatesOutOfRangeWriteClamped) {
    // The int32 bounds as doubles, 2147483647 and -2147483648. 1e12 clamps to the first, -1e12 to
    // the second, and NaN writes as 0.
    const double max = std::numeric_limits<int32_t>::max();
    const double min = std::numeric_limits<int32_t>::min();
    const std::pair<double, double> cases[] = {
        {86400, 86400}, {1e12, max}, {-1e12, min}, {std::nan(""), 0}};
    for (const auto& [written, read] : cases) {
        // The value goes out to XML and is parsed back, so it is the clamping on write that gets
        // checked.
        const auto back = PlistValue::parse(PlistValue(PlistValue::Date{written}).toXml());
        ASSERT_TRUE(back && back->date()) << written;
        EXPECT_DOUBLE_EQ(back->date()->secondsSince2001, read) << written;
    }
}

// Damaged lists fuzzing found (a key or string holding a NUL, a date beyond 32 bits) read
// without aborting, and what they read as writes out again.
TEST(PlistValue, FuzzedListsReadAndWriteBack) {
    // The corpus folder comes from a build-time macro. Files that do not parse are skipped; only
    // the ones that parse must write back to XML that parses again.
    for (const auto& entry : std::filesystem::directory_iterator(TIDEWELL_PLIST_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (const auto value = PlistValue::parse(bytes)) {
            EXPECT_TRUE(PlistValue::parse(value->toXml())) << entry.path();
        }
    }
}
