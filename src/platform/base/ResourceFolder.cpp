/*
 * Finds the data and tool folders. An environment variable holding an absolute path wins;
 * otherwise a relative path from the build configuration is resolved against the parent of the
 * executable's folder.
 */
#include "platform/base/ResourceFolder.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

fs::path overrideOr(const char* variable, const char* relative) {
    // An empty or relative value is ignored.
    if (const char* value = std::getenv(variable); value != nullptr && *value == '/') {
        return value;
    }
    return (ResourceFolder::executableDir().parent_path() / relative).lexically_normal();
}

} // namespace

fs::path ResourceFolder::executableDir() {
    std::error_code error;
    // If /proc/self/exe cannot be read, the current working folder is used instead.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::current_path(error) : exe.parent_path();
}

fs::path ResourceFolder::dataDir() {
    return overrideOr("TIDEWELL_RESOURCES", TIDEWELL_RELATIVE_DATA_DIR);
}

fs::path ResourceFolder::toolsDir() {
    return overrideOr("TIDEWELL_TOOLS", TIDEWELL_RELATIVE_LIBEXEC_DIR);
}
