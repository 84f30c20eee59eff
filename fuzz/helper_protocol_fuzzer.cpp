/*
 * Runs two round-trip checks of RemovalHelperProtocol on fuzz input and aborts when one fails, so
 * the fuzzer records the input.
 */
#include "FuzzInput.h"
#include "platform/removal/RemovalHelperProtocol.h"

#include <cstdlib>

namespace protocol = RemovalHelperProtocol;

// The helper's side: every NUL-ended request; a decoded one must survive its own encoding.
// The application's side: a reply header and its text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest = FuzzInput(data, size).text();
    // Only an input that holds a whole reply header is decoded; its re-encoding must give back the
    // same freed bytes and text length.
    if (rest.size() >= protocol::kReplyHeader) {
        std::size_t length = 0;
        protocol::Reply reply =
            protocol::decodeReplyHeader(rest.substr(0, protocol::kReplyHeader), length);
        // substr clamps length to the bytes that remain after the header.
        reply.text = rest.substr(protocol::kReplyHeader, length);
        const std::string encoded = protocol::encodeReply(reply);
        if (protocol::decodeReplyHeader(encoded, length).freedBytes != reply.freedBytes ||
            length != reply.text.size()) {
            std::abort();
        }
    }
    // The same bytes are then read again as NUL-ended requests, one at a time.
    while (!rest.empty()) {
        const std::size_t end = rest.find('\0');
        if (const auto request = protocol::decodeRequest(rest.substr(0, end))) {
            const std::string encoded = protocol::encodeRequest(*request);
            // The last character of the encoding is dropped before decoding, matching requests
            // that are given without their ending NUL.
            if (protocol::decodeRequest(std::string_view(encoded).substr(0, encoded.size() - 1)) !=
                request) {
                std::abort();
            }
        }
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return 0;
}
