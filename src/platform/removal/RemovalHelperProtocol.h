#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

// The conversation between the application and its privileged removal helper, over the
// helper's standard input and output (pkexec keeps only those open).
//   helper -> app, once at start:  kReady
//   app -> helper, per item:       "DEVICE INODE PATH" then a NUL byte; DEVICE and INODE
//                                  (decimal) are the item as the app found it, 0 0 when
//                                  unknown
//   helper -> app, per item:       one status byte, the freed bytes (8, little-endian),
//                                  one length byte, that many bytes of text
// A path holds no NUL byte, so it needs no other framing. The helper ends at end of input.
namespace RemovalHelperProtocol {

constexpr char kReady = 'T';
constexpr char kRemoved = 'R'; // the item is gone
constexpr char kFailed = 'F';  // the item stayed; the text says why
constexpr char kRefused = 'X'; // the request was refused; the text says why
constexpr std::size_t kMaxText = 255;
constexpr std::size_t kReplyHeader = 10;

struct Request {
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    bool operator==(const Request&) const = default;
};

struct Reply {
    char status = kRefused;
    std::uint64_t freedBytes = 0;
    std::string text;
    bool operator==(const Reply&) const = default;
};

std::string encodeRequest(const Request& request);
// The request in the bytes before a NUL; nothing when they are not one.
std::optional<Request> decodeRequest(std::string_view bytes);

std::string encodeReply(const Reply& reply);
// The reply from its header and text; the header is kReplyHeader bytes.
Reply decodeReplyHeader(std::string_view header, std::size_t& textLength);

} // namespace RemovalHelperProtocol
