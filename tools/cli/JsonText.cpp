#include "JsonText.h"

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0: no overlong forms, no
// surrogates, nothing above U+10FFFF.
std::size_t validSequence(std::string_view text) {
    // The lead byte sets the length and a narrowed range for the second byte: E0 needs A0 to BF
    // (no overlong forms), ED stops at 9F (no surrogates), F0 starts at 90 and F4 stops at 8F
    // (nothing past U+10FFFF); C0, C1, F5 and above, and stray continuation bytes give 0.
    const auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(text[i]);
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text gives 0, so only its lead byte is escaped and
    // the bytes after it are examined afresh.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

// prefix followed by the byte in two lower-case hex digits.
std::string hexEscape(std::string_view prefix, unsigned char byte) {
    // For example 0xC3 gives prefix + "c3".
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(prefix);
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xF];
    return out;
}

void appendAscii(std::string& out, char c) {
    switch (c) {
    case '"':
        out += "\\\"";
        break;
    case '\\':
        out += "\\\\";
        break;
    case '\b':
        out += "\\b";
        break;
    case '\f':
        out += "\\f";
        break;
    case '\n':
        out += "\\n";
        break;
    case '\r':
        out += "\\r";
        break;
    case '\t':
        out += "\\t";
        break;
    default:
        if (static_cast<unsigned char>(c) < 0x20) {
            out += hexEscape("\\u00", static_cast<unsigned char>(c));
        } else {
            out += c;
        }
    }
}

void append(std::string& out, const nlohmann::ordered_json& value) {
    if (value.is_string()) {
        out += JsonText::quoted(value.get_ref<const std::string&>());
    } else if (value.is_object()) {
        out += '{';
        for (auto item = value.begin(); item != value.end(); ++item) {
            out += item == value.begin() ? "" : ",";
            out += JsonText::quoted(item.key()) + ':';
            append(out, item.value());
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            out += i == 0 ? "" : ",";
            append(out, value[i]);
        }
        out += ']';
    } else {
        // Numbers, booleans and null use the library's own text.
        out += value.dump();
    }
}

} // namespace

std::string JsonText::quoted(std::string_view bytes) {
    std::string out = "\"";
    // The reserve is only a lower bound, since escapes lengthen the output.
    out.reserve(bytes.size() + 2);
    while (!bytes.empty()) {
        const std::size_t length = validSequence(bytes);
        if (length == 0) {
            out += hexEscape("\\udc", static_cast<unsigned char>(bytes.front()));
            bytes.remove_prefix(1);
        } else if (length == 1) {
            appendAscii(out, bytes.front());
            bytes.remove_prefix(1);
        } else {
            out.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return out + '"';
}

std::string JsonText::dump(const nlohmann::ordered_json& value) {
    std::string out;
    append(out, value);
    return out;
}
