#pragma once

#include <cstdint>

// The operating-system version facility, asked by selector like the classic version query:
// 'sysv' answers the combined code (binary-coded decimal up to 10.3.15), 'sys1', 'sys2' and
// 'sys3' the major, minor and bug-fix numbers. Answers 0 and fills response on success, or a
// non-zero error code.
class SystemVersionSource {
public:
    static constexpr std::uint32_t kCombined = 0x73797376; // 'sysv'
    static constexpr std::uint32_t kMajor = 0x73797331;    // 'sys1'
    static constexpr std::uint32_t kMinor = 0x73797332;    // 'sys2'
    static constexpr std::uint32_t kBugFix = 0x73797333;   // 'sys3'

    virtual ~SystemVersionSource() = default;
    virtual long gestalt(std::uint32_t selector, std::int32_t* response) const = 0;
};
