/*
 * Encodes and decodes the helper's messages: a request is decimal text closed by a NUL, and a
 * reply is a fixed ten-byte binary header followed by its text.
 */
#include "platform/removal/RemovalHelperProtocol.h"

#include <charconv>

namespace RemovalHelperProtocol {

namespace {

// Parses one decimal number that must be followed by a space, then drops both from the front of
// bytes; "12 34 /x" gives 12 and leaves "34 /x". A non-digit start, an overflow, or a number at
// the very end fails.
template <typename Number> bool takeNumber(std::string_view& bytes, Number& value) {
    const auto result = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (result.ec != std::errc() || result.ptr == bytes.data() + bytes.size() ||
        *result.ptr != ' ') {
        return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(result.ptr - bytes.data()) + 1);
    return true;
}

} // namespace

// The closing NUL is the only framing; the helper reads up to it.
std::string encodeRequest(const Request& request) {
    return std::to_string(request.device) + ' ' + std::to_string(request.inode) + ' ' +
           request.path + '\0';
}

std::optional<Request> decodeRequest(std::string_view bytes) {
    Request request;
    // Whatever follows the two numbers is the path; a NUL inside it means the bytes are not one
    // request.
    if (!takeNumber(bytes, request.device) || !takeNumber(bytes, request.inode) ||
        bytes.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    request.path = bytes;
    return request;
}

std::string encodeReply(const Reply& reply) {
    // The text is cut to kMaxText bytes so that its length fits in the single length byte.
    const std::string text = reply.text.substr(0, kMaxText);
    std::string bytes(1, reply.status);
    // Little-endian: shift 0 writes the lowest byte first, in header byte 1.
    for (int shift = 0; shift < 64; shift += 8) {
        bytes += static_cast<char>((reply.freedBytes >> shift) & 0xFF);
    }
    bytes += static_cast<char>(static_cast<std::uint8_t>(text.size()));
    return bytes + text;
}

Reply decodeReplyHeader(std::string_view header, std::size_t& textLength) {
    Reply reply;
    // Header layout: byte 0 is the status, bytes 1 to 8 are the freed bytes with the lowest first,
    // and byte 9 is the text length.
    reply.status = header[0];
    for (int i = 0; i < 8; ++i) {
        reply.freedBytes |= static_cast<std::uint64_t>(static_cast<unsigned char>(header[1 + i]))
                            << (8 * i);
    }
    textLength = static_cast<unsigned char>(header[9]);
    return reply;
}

} // namespace RemovalHelperProtocol
