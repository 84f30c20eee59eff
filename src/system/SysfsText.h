#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Small reads of kernel text files (/proc, /sys) below the system root.
class SysfsText {
public:
    // The system path below TIDEWELL_SYSROOT: at("/proc/stat").
    static std::filesystem::path at(const char* absolutePath);
    // The whole file; nothing when it cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& path);
    // The first line without surrounding blanks; nothing when unreadable or empty.
    static std::optional<std::string> firstLine(const std::filesystem::path& path);
    // The first line as a whole number; nothing when it is not one.
    static std::optional<long long> number(const std::filesystem::path& path);
};
