/*
 * Checks a proposed volume label against the limits of the named file system's labelling tool and
 * returns a sentence for the user, or an empty string when the label is accepted. The checks run
 * in a fixed order: control characters first for every file system, then, for the types in the
 * table only, ASCII-only, refused characters, and finally length. The first failing check decides
 * the message. An unknown type passes every label that has no control characters. Length is
 * counted in bytes or in UTF-16 code units, depending on the type.
 */
#include "platform/disks/DiskLabelRules.h"

#include <algorithm>
#include <map>

namespace {

enum class Unit { Bytes, Utf16 };

// Each row gives the length limit and its unit, the refused characters, and whether bytes of 0x80
// and above are refused.
struct Limit {
    std::size_t most;
    Unit unit;
    const char* refused; // characters the file system does not take
    bool asciiOnly;
};

// Limits of the tools that write the labels (e2label, fatlabel, exfatlabel, ntfslabel, ...).
const std::map<std::string, Limit>& limits() {
    // Built once, on first call, and shared by all later calls.
    static const std::map<std::string, Limit> table = {
        {"ext2", {16, Unit::Bytes, "", false}},
        {"ext3", {16, Unit::Bytes, "", false}},
        {"ext4", {16, Unit::Bytes, "", false}},
        {"vfat", {11, Unit::Bytes, "\"*+,./:;<=>?[\\]|", true}},
        {"exfat", {15, Unit::Utf16, "\"*/:<>?\\|", false}},
        {"ntfs", {128, Unit::Utf16, "", false}},
        {"ntfs3", {128, Unit::Utf16, "", false}},
        {"btrfs", {255, Unit::Bytes, "", false}},
        {"xfs", {12, Unit::Bytes, "", false}},
        {"f2fs", {512, Unit::Utf16, "", false}},
        {"swap", {16, Unit::Bytes, "", false}},
    };
    return table;
}

// Code units of UTF-16: two for a character beyond the basic plane (a 4-byte UTF-8 sequence).
std::size_t utf16Units(const std::string& text) {
    std::size_t units = 0;
    for (const unsigned char byte : text) {
        // Continuation bytes (10xxxxxx) are skipped, so every character is counted once at its
        // lead byte: é (C3 A9) counts 1 and a 4-byte emoji counts 2.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

} // namespace

std::string DiskLabelRules::check(const std::string& fsType, const std::string& label) {
    // Applies to every file system, including those missing from the table, and covers tab and
    // newline as well as DEL.
    if (std::any_of(label.begin(), label.end(),
                    [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
        return "A volume name cannot hold control characters.";
    }
    const auto found = limits().find(fsType);
    // A type without a row has no known limits, so the label is accepted.
    if (found == limits().end()) {
        return {};
    }
    const Limit& limit = found->second;
    if (limit.asciiOnly &&
        std::any_of(label.begin(), label.end(), [](unsigned char c) { return c >= 0x80; })) {
        return "On " + fsType +
               ", a volume name can hold only unaccented letters, digits and plain signs.";
    }
    // Runs before the length check, so a vfat label that is both too long and contains '.' is
    // refused for the dot.
    for (const char c : label) {
        if (std::string_view(limit.refused).find(c) != std::string_view::npos) {
            return "On " + fsType + ", a volume name cannot hold the character \u201c" +
                   std::string(1, c) + "\u201d.";
        }
    }
    // A label of 12 bytes such as HOLIDAYPICS1 fails on vfat (limit 11), while a 15-character
    // exfat label with an accented letter passes because it is counted in UTF-16 units.
    const std::size_t length = limit.unit == Unit::Bytes ? label.size() : utf16Units(label);
    if (length > limit.most) {
        return "The name is too long: on " + fsType + ", a volume name holds at most " +
               std::to_string(limit.most) +
               (limit.unit == Unit::Bytes ? " bytes." : " characters.");
    }
    return {};
}
