#pragma once

#include <filesystem>
#include <string>

// Where a program would be found when started by name.
class ProgramPath {
public:
    static bool isExecutableFile(const std::filesystem::path& path);
    // An absolute name as it stands, a bare one on PATH; empty if neither is executable.
    static std::string find(const std::string& program);
};
