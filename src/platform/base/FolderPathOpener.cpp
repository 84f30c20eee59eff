#include "platform/base/FolderPathOpener.h"

#include "platform/base/UniqueFd.h"

#include <cerrno>
#include <fcntl.h>

namespace {

constexpr int kFolder = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY;
// Well below PATH_MAX, so that every step is a path the kernel takes.
constexpr std::size_t kStep = 2048;

} // namespace

int FolderPathOpener::open(const std::string& path) {
    UniqueFd held;
    std::size_t from = 0;
    while (path.size() - from >= kStep) {
        const std::size_t cut = path.rfind('/', from + kStep);
        if (cut == std::string::npos || cut < from) {
            errno = ENAMETOOLONG; // one name longer than a step
            return -1;
        }
        const std::string piece = cut == 0 ? "/" : path.substr(from, cut - from);
        held.reset(::openat(held.valid() ? held.get() : AT_FDCWD, piece.c_str(), kFolder));
        if (!held.valid()) {
            return -1;
        }
        from = cut + 1;
    }
    const std::string rest = from == path.size() ? "." : path.substr(from);
    return ::openat(held.valid() ? held.get() : AT_FDCWD, rest.c_str(), kFolder);
}
