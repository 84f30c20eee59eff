/*
 * Reads the open-file limits and sets the soft limit equal to the hard one.
 */
#include "platform/base/OpenFileLimit.h"

#include <sys/resource.h>

bool OpenFileLimit::raise() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return false;
    }
    limit.rlim_cur = limit.rlim_max;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}
