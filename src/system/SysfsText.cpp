/*
 * Reads small kernel text files below the system root that Domains::system maps to. read gives the
 * whole file, firstLine its trimmed first line, and number parses that line. Each failure is an
 * empty optional, not an exception.
 */
#include "system/SysfsText.h"

#include "platform/base/Domains.h"

#include <charconv>
#include <fstream>
#include <sstream>

std::filesystem::path SysfsText::at(const char* absolutePath) {
    return Domains::system(absolutePath);
}

std::optional<std::string> SysfsText::read(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    // Only a hard stream error counts here. An empty file answers an empty string.
    if (file.bad()) {
        return std::nullopt;
    }
    return text.str();
}

std::optional<std::string> SysfsText::firstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        return std::nullopt;
    }
    const auto begin = line.find_first_not_of(" \t\r");
    // A line of nothing but blanks counts as no line.
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    const auto end = line.find_last_not_of(" \t\r");
    return line.substr(begin, end - begin + 1);
}

std::optional<long long> SysfsText::number(const std::filesystem::path& path) {
    const auto line = firstLine(path);
    if (!line) {
        return std::nullopt;
    }
    long long value = 0;
    const auto [end, error] = std::from_chars(line->data(), line->data() + line->size(), value);
    // The whole trimmed line must be the number. "42" gives 42 and "-7" gives -7, while "42 kB"
    // gives nothing.
    if (error != std::errc() || end != line->data() + line->size()) {
        return std::nullopt;
    }
    return value;
}
