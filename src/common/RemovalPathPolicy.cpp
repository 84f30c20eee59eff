/*
 * Decides whether a path may be removed by checking its text. It must be absolute and normalised,
 * and it must not be root, a listed top-level folder or the requester's home folder. refusal runs
 * this check on the path as given, then again on the path with its parent's links resolved by
 * realpath.
 */
#include "common/RemovalPathPolicy.h"

#include <climits>
#include <cstdlib>

namespace {

// Only direct children of / are matched against these names; deeper paths such as /usr/lib pass
// this check.
constexpr std::string_view kProtectedTopFolders[] = {
    "bin",  "boot", "dev", "etc",  "home", "lib", "lib32", "lib64", "libx32", "opt",
    "proc", "root", "run", "sbin", "srv",  "sys", "tmp",   "usr",   "var",
};

bool isNormalisedAbsolute(std::string_view path) {
    // For example, "/a/b" passes, while "", "a/b", "/a/" and "/a//b" fail.
    if (path.empty() || path.front() != '/' || (path.size() > 1 && path.back() == '/')) {
        return false;
    }
    for (std::size_t start = 1; start < path.size();) {
        // find gives npos for the last part, and min clamps it to the size. A "." or ".." part, as
        // in "/a/../b", is refused.
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool isProtectedTopFolder(std::string_view path) {
    // "/" passes the normalisation check, so it has to be caught here.
    if (path == "/") {
        return true;
    }
    const std::string_view top = path.substr(1);
    if (top.find('/') != std::string_view::npos) {
        return false;
    }
    for (const auto folder : kProtectedTopFolders) {
        if (top == folder) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<std::string> RemovalPathPolicy::lexicalRefusal(std::string_view path) const {
    // An embedded NUL would cut the string short once it is handed to C calls, so it is refused
    // outright.
    if (path.find('\0') != std::string_view::npos || !isNormalisedAbsolute(path)) {
        return "refused: not an absolute, normalised path: " + std::string(path);
    }
    // Only the home folder itself is refused; items inside it pass.
    if (isProtectedTopFolder(path) || path == m_home.lexically_normal().string()) {
        return "refused: a protected folder: " + std::string(path);
    }
    return std::nullopt;
}

std::optional<std::string> RemovalPathPolicy::refusal(std::string_view path) const {
    if (auto reason = lexicalRefusal(path)) {
        return reason;
    }
    // If /x is a link to /, then "/x/usr" passes as given but resolves to "/usr" and is refused
    // here.
    return lexicalRefusal(resolved(std::string(path)));
}

std::string RemovalPathPolicy::resolved(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // With no slash, or only the leading one (a child of /), there is no parent to resolve.
    if (slash == std::string::npos || slash == 0) {
        return path;
    }
    char buffer[PATH_MAX];
    // A missing or unreadable parent makes realpath fail, and the path comes back unchanged.
    if (::realpath(path.substr(0, slash).c_str(), buffer) == nullptr) {
        return path;
    }
    const std::string parent = buffer;
    // This avoids a double slash when the parent resolves to "/".
    return (parent == "/" ? "" : parent) + path.substr(slash);
}
