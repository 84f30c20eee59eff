/*
 * Character checks on ids and addresses, built on explicit ASCII ranges rather than
 * locale-dependent classes, so the outcome does not depend on the program's locale.
 */
#include "platform/base/CommandValues.h"

#include <algorithm>

namespace {

constexpr std::size_t kLongestFlatpakId = 255;
constexpr std::size_t kLongestSnapName = 40;
constexpr std::size_t kLongestInstanceKey = 10;
constexpr std::size_t kLongestSessionId = 64;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLowerOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || isDigit(c);
}

// One part of an application id: a letter or "_" first, then letters, digits, "_" and "-".
bool isIdPart(std::string_view part) {
    return !part.empty() && (isLetter(part.front()) || part.front() == '_') &&
           std::all_of(part.begin(), part.end(),
                       [](char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '-'; });
}

} // namespace

bool CommandValues::isFlatpakAppId(std::string_view id) {
    if (id.size() > kLongestFlatpakId) {
        return false;
    }
    int parts = 0;
    // Walks the dot-separated parts, with parts counting the dots passed. An empty part, as in
    // "a..b" or after a trailing dot, fails isIdPart. "org.example.App" passes with three parts,
    // while "org.example" ends at two and fails.
    for (std::size_t start = 0;; ++parts) {
        const std::size_t dot = id.find('.', start);
        // When dot is npos, dot - start exceeds the remaining length, which substr clamps to the
        // rest of the id.
        if (!isIdPart(id.substr(start, dot - start))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return parts + 1 >= 3;
        }
        start = dot + 1;
    }
}

bool CommandValues::isSnapName(std::string_view name) {
    // The snap name is everything before the first "_", or the whole value when there is none.
    // "foo_1" has the instance key "1"; "foo_" fails for its empty key, and "a_b_c" fails because
    // "_" is not allowed in a key.
    const std::size_t underscore = name.find('_');
    const std::string_view snap = name.substr(0, underscore);
    if (snap.empty() || snap.size() > kLongestSnapName || !isLowerOrDigit(snap.front()) ||
        !std::all_of(snap.begin(), snap.end(),
                     [](char c) { return isLowerOrDigit(c) || c == '-'; })) {
        return false;
    }
    if (underscore == std::string_view::npos) {
        return true;
    }
    const std::string_view key = name.substr(underscore + 1);
    return !key.empty() && key.size() <= kLongestInstanceKey &&
           std::all_of(key.begin(), key.end(), isLowerOrDigit);
}

bool CommandValues::isSessionId(std::string_view id) {
    // Only ASCII letters and digits, between 1 and 64 of them.
    return !id.empty() && id.size() <= kLongestSessionId &&
           std::all_of(id.begin(), id.end(), [](char c) { return isLetter(c) || isDigit(c); });
}

bool CommandValues::isWebAddress(std::string_view address) {
    const bool web = address.starts_with("https://") || address.starts_with("http://");
    // A space, any control character or DEL anywhere fails. Bytes above DEL, as in UTF-8 text,
    // pass.
    return web && std::none_of(address.begin(), address.end(), [](char c) {
               return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
           });
}
