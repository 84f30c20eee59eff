#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The operating system's identification: /etc/os-release, else /usr/lib/os-release (never
// both), below the system root.
class OsRelease {
public:
    using Fields = std::map<std::string, std::string, std::less<>>;

    // The fields of the first file that exists; nothing when neither can be read.
    static std::optional<Fields> read();
    // Shell-style KEY=value lines: quotes and backslash escapes undone, no expansion,
    // comments and malformed lines skipped, later duplicates win.
    static Fields parse(std::string_view text);
};
