/*
 * Collects language codes from LANGUAGE, LC_ALL, LC_MESSAGES and LANG in that order, each value
 * split at colons and cut before its first "_", "." or "@". Every set variable adds its codes, so
 * a code may appear more than once; first returns the earliest.
 */
#include "platform/desktop/UserLanguages.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

namespace {

std::string languageCode(std::string_view locale) {
    const auto end = locale.find_first_of("_.@");
    const std::string code(locale.substr(0, end));
    // "C.UTF-8" cuts to "C" and gives empty, so addCodes skips it; an empty entry, as from
    // "de::fr", is skipped too.
    return code == "C" || code == "POSIX" ? std::string() : code;
}

void addCodes(std::vector<std::string>& codes, const char* value) {
    std::istringstream entries(value);
    for (std::string entry; std::getline(entries, entry, ':');) {
        if (std::string code = languageCode(entry); !code.empty()) {
            codes.push_back(std::move(code));
        }
    }
}

} // namespace

std::vector<std::string> UserLanguages::preferred() {
    std::vector<std::string> codes;
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            addCodes(codes, value);
        }
    }
    return codes;
}

std::string UserLanguages::first() {
    const auto codes = preferred();
    return codes.empty() ? std::string() : codes.front();
}
