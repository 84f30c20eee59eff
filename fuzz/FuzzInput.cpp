/*
 * Splits the input at NUL bytes into a fixed number of parts; the last part keeps the rest, NULs
 * included, and missing parts stay empty.
 */
#include "FuzzInput.h"

std::vector<std::string> FuzzInput::parts(std::size_t count) const {
    std::vector<std::string> parts(count);
    std::string_view rest = m_text;
    for (std::size_t i = 0; i < count && !rest.empty(); ++i) {
        const std::size_t end = i + 1 == count ? rest.size() : rest.find('\0');
        parts[i] = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return parts;
}
