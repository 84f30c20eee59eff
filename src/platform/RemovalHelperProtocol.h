#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The conversation between the application and its privileged removal helper, over the
// helper's standard input and output (pkexec keeps only those open).
//   helper -> app, once at start:  kReady
//   app -> helper, per item:       the path's bytes, then a NUL byte
//   helper -> app, per item:       one status byte, one length byte, that many bytes
// A path holds no NUL byte, so it needs no other framing. The helper ends at end of input.
namespace RemovalHelperProtocol {

constexpr char kReady = 'T';
constexpr char kRan = 'R';     // the remove tool ran; the bytes are the start of its output
constexpr char kRefused = 'X'; // the path was refused; the bytes say why
constexpr std::size_t kMaxOutput = 128;

struct Reply {
    char status = kRefused;
    std::string text;
    bool operator==(const Reply&) const = default;
};

inline std::string encodeReply(const Reply& reply) {
    const std::string text = reply.text.substr(0, 255);
    std::string bytes{reply.status, static_cast<char>(static_cast<std::uint8_t>(text.size()))};
    return bytes + text;
}

} // namespace RemovalHelperProtocol
