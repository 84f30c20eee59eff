/*
 * Reads the operating system's release fields, taking the first of two os-release files that can
 * be read. parse splits the text into lines, trims trailing whitespace, keeps only lines whose
 * part before the first '=' is a key of letters, digits or underscores, and stores the unquoted
 * value in a sorted map where later lines overwrite earlier ones.
 */
#include "status/OsRelease.h"

#include "system/SysfsText.h"

#include <cctype>

namespace {

// Quote characters are dropped and toggle quoting; a backslash outside single quotes keeps the
// next character as it is, so "\"LTS\"" inside double quotes gives "LTS" with its quotes, while
// inside single quotes the backslash stays. A backslash that ends the value is kept.
std::string unquote(std::string_view value) {
    std::string result;
    char quote = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (c == quote) {
            quote = 0;
        } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
            result += value[++i];
        } else {
            result += c;
        }
    }
    return result;
}

// A comment line such as "#NAME=x" fails here because of '#', as does a line with leading spaces.
bool isKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') {
            return false;
        }
    }
    return true;
}

} // namespace

OsRelease::Fields OsRelease::parse(std::string_view text) {
    Fields fields;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still read.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Trailing spaces and a '\r' from CRLF files are stripped before the split.
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
            line.remove_suffix(1);
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos || !isKey(line.substr(0, equals))) {
            continue;
        }
        fields.insert_or_assign(std::string(line.substr(0, equals)),
                                unquote(line.substr(equals + 1)));
    }
    return fields;
}

std::optional<OsRelease::Fields> OsRelease::read() {
    // The second file is read only when the first cannot be.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        if (const auto text = SysfsText::read(SysfsText::at(path))) {
            return parse(*text);
        }
    }
    return std::nullopt;
}
