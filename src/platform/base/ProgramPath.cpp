/*
 * Resolves a program name the way a shell start would: a name containing a slash is checked as it
 * stands, while a bare name is tried in each PATH folder in order, and the first regular
 * executable file wins.
 */
#include "platform/base/ProgramPath.h"

#include <cstdlib>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

bool ProgramPath::isExecutableFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

std::string ProgramPath::find(const std::string& program) {
    if (program.empty()) {
        return {};
    }
    if (program.find('/') != std::string::npos) {
        return isExecutableFile(program) ? program : std::string();
    }
    const char* path = std::getenv("PATH");
    // Without PATH a fixed folder list is searched; empty PATH elements are skipped rather than
    // meaning the working folder.
    std::istringstream folders(path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (!folder.empty() && isExecutableFile(fs::path(folder) / program)) {
            return (fs::path(folder) / program).string();
        }
    }
    return {};
}
