// tidewell-rmhelper: removes items with administrator rights for Tidewell. Started once
// through pkexec, it reads NUL-terminated paths on standard input and answers each on
// standard output (see RemovalHelperProtocol.h) until its input ends. Each accepted path is
// handed to "/bin/rm -rf --one-file-system --"; the answer carries the first bytes of what
// the tool wrote, so that any complaint counts as a failure.

#include "common/RemovalPathPolicy.h"
#include "platform/RemovalHelperProtocol.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using RemovalHelperProtocol::Reply;

bool writeAll(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

bool readRequest(std::string& path) {
    path.clear();
    for (char c;;) {
        const ssize_t got = ::read(STDIN_FILENO, &c, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        if (c == '\0') {
            return true;
        }
        path += c;
    }
}

bool startedThroughPkexec() {
    return std::getenv("PKEXEC_UID") != nullptr;
}

// The home of the user who asked: pkexec names that user; a helper started directly runs as
// that user already.
std::string requesterHome() {
    uid_t uid = ::getuid();
    if (const char* value = std::getenv("PKEXEC_UID")) {
        uid = static_cast<uid_t>(std::strtoul(value, nullptr, 10));
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return home;
    }
    const passwd* entry = ::getpwuid(uid);
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

// The remove tool; tests of an unprivileged helper may name a stand-in.
const char* removeTool() {
    const char* standIn = std::getenv("TIDEWELL_RMHELPER_RM");
    const bool mayReplace = !startedThroughPkexec() && ::getuid() == ::geteuid();
    return mayReplace && standIn != nullptr && *standIn == '/' ? standIn : "/bin/rm";
}

Reply runRemoveTool(const std::string& path) {
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        return {RemovalHelperProtocol::kRefused, "refused: no pipe for the remove tool"};
    }
    const char* tool = removeTool();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(output[1], STDOUT_FILENO);
        ::dup2(output[1], STDERR_FILENO);
        const char* argv[] = {"rm", "-rf", "--one-file-system", "--", path.c_str(), nullptr};
        ::execv(tool, const_cast<char* const*>(argv));
        ::_exit(127);
    }
    ::close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            break;
        }
        // Keep the start, drain the rest so the tool never blocks on a full pipe.
        const std::size_t room = RemovalHelperProtocol::kMaxOutput - text.size();
        text.append(buffer, std::min(static_cast<std::size_t>(got), room));
    }
    ::close(output[0]);
    int status = 0;
    while (child > 0 && ::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const bool exitedCleanly = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (text.empty() && !exitedCleanly) {
        // A tool that failed without a word must not read as success.
        text = "the remove tool failed";
    }
    return {RemovalHelperProtocol::kRan, text};
}

} // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);
    const RemovalPathPolicy policy(requesterHome());
    if (!writeAll(std::string(1, RemovalHelperProtocol::kReady))) {
        return 1;
    }
    for (std::string path; readRequest(path);) {
        Reply reply;
        if (auto reason = policy.refusal(path)) {
            reply = {RemovalHelperProtocol::kRefused, *reason};
        } else {
            reply = runRemoveTool(RemovalPathPolicy::resolved(path));
        }
        if (!writeAll(RemovalHelperProtocol::encodeReply(reply))) {
            return 1;
        }
    }
    return 0;
}
