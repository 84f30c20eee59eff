// rmhelper: removes items with administrator rights for Tidewell. Started once
// through pkexec, it reads requests on standard input and answers each on standard output
// (see RemovalHelperProtocol.h) until its input ends, which is when the job that started
// it ends.

#include "platform/base/OpenFileLimit.h"
#include "platform/removal/RemovalHelperService.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// The user who asked: pkexec names that user; a helper started directly (by a test, or by
// hand) runs as that user already.
uid_t requesterUid() {
    if (const char* value = std::getenv("PKEXEC_UID")) {
        char* end = nullptr;
        errno = 0;
        const unsigned long uid = std::strtoul(value, &end, 10);
        if (errno == 0 && end != value && *end == '\0') {
            return static_cast<uid_t>(uid);
        }
        // An unreadable name must not make root the requester.
        std::_Exit(2);
    }
    return ::getuid();
}

RemovalPathPolicy::Homes homesFor(uid_t requester) {
    RemovalPathPolicy::Homes homes;
    const char* home = std::getenv("HOME");
    const bool direct = std::getenv("PKEXEC_UID") == nullptr;
    if (direct && home != nullptr && home[0] == '/') {
        homes.requester = home;
    }
    ::setpwent();
    while (const passwd* entry = ::getpwent()) {
        if (entry->pw_dir == nullptr) {
            continue;
        }
        if (entry->pw_uid != requester) {
            homes.others.emplace_back(entry->pw_dir);
        } else if (homes.requester.empty()) {
            homes.requester = entry->pw_dir;
        }
    }
    ::endpwent();
    return homes;
}

} // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);
    OpenFileLimit::raise();
    const UniqueFd root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) {
        return 1;
    }
    const RemovalPathPolicy policy(root.get(), homesFor(requesterUid()));
    return RemovalHelperService(policy).serve(STDIN_FILENO, STDOUT_FILENO);
}
