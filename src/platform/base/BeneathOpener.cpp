/*
 * Opens one entry below a folder through openat2 with every resolve restriction, and falls back to
 * openat with O_NOFOLLOW only on kernels that lack openat2.
 */
#include "platform/base/BeneathOpener.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

int BeneathOpener::open(int folderFd, const char* name, int flags) {
    // openat2 refuses O_NOCTTY beside O_PATH, which never opens a terminal anyway.
    const int wanted = flags | O_NOFOLLOW | O_CLOEXEC | ((flags & O_PATH) != 0 ? 0 : O_NOCTTY);
    open_how how{};
    how.flags = static_cast<std::uint64_t>(wanted);
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV | RESOLVE_NO_MAGICLINKS | RESOLVE_BENEATH;
    const long fd = ::syscall(SYS_openat2, folderFd, name, &how, sizeof how);
    // Any failure other than ENOSYS is returned with its errno rather than retried.
    if (fd >= 0 || errno != ENOSYS) {
        return static_cast<int>(fd);
    }
    return ::openat(folderFd, name, wanted);
}
