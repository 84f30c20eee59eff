/*
 * Runs the removal helper as a child process joined to this object by one socket pair, whose child
 * end serves as both the child's standard input and standard output. start() builds the command
 * line, spawns the child and waits for its single ready byte. remove() then sends one encoded
 * request and reads back a fixed-size header followed by that many text bytes. Any failed send or
 * short read stops the helper, so m_pid and m_socket are live together or reset together, and a
 * later remove() answers ESRCH until start() runs again.
 */
#include "platform/removal/RemovalHelperProcess.h"

#include "platform/base/ResourceFolder.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

// The child is given this process's environment as it stands.
extern char** environ;

namespace {

constexpr const char* kHelperName = "rmhelper";

// Maps a waitpid status to a shell-style code: a normal exit gives its status, a signal gives 128
// plus its number (signal 9 gives 137), and anything else gives -1.
int exitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

RemovalHelperProcess::~RemovalHelperProcess() {
    stop();
}

// With the environment variable unset, pkexec runs the helper. An empty value runs the helper
// alone. Any other value becomes the first word, so a value of "sudo" gives {"sudo", helper}.
// posix_spawnp looks up the first word in PATH.
std::vector<std::string> RemovalHelperProcess::command() {
    const std::string helper = ResourceFolder::tool(kHelperName).string();
    const char* elevate = std::getenv("TIDEWELL_ELEVATE");
    if (elevate == nullptr) {
        return {"pkexec", helper};
    }
    if (*elevate == '\0') {
        return {helper};
    }
    return {elevate, helper};
}

RemovalHelperProcess::Start RemovalHelperProcess::start(int& code) {
    // A helper still running is ended and reaped first, so that its pid and socket are not lost
    // when they are overwritten.
    stop();
    int pair[2];
    // A socket rather than a pipe: writing to a helper that died must not raise SIGPIPE.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
        code = errno;
        return Start::NotStarted;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The same socket end becomes both stdin and stdout, because pkexec passes only those through
    // to the helper.
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pair[1], STDOUT_FILENO);
    const std::vector<std::string> words = command();
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const auto& word : words) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp returns its error number instead of setting errno, so code holds it directly;
    // pid is meaningful only when code is 0.
    code = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pair[1]);
    if (code != 0) {
        ::close(pair[0]);
        return Start::NotStarted;
    }
    m_pid = pid;
    m_socket = pair[0];
    char ready = 0;
    // End of file, or any byte other than kReady, counts as a denied start. stop() then reaps the
    // child, and its exit status becomes code, for example 126 when the password prompt was
    // dismissed.
    if (readExactly(&ready, 1) && ready == RemovalHelperProtocol::kReady) {
        return Start::Ready;
    }
    code = stop();
    return Start::Denied;
}

std::optional<RemovalHelperProtocol::Reply>
RemovalHelperProcess::remove(const RemovalHelperProtocol::Request& request, int& code) {
    // With no helper running, the call answers ESRCH instead of writing to a closed descriptor.
    if (m_pid <= 0) {
        code = ESRCH;
        return std::nullopt;
    }
    const std::string bytes = RemovalHelperProtocol::encodeRequest(request);
    if (::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(bytes.size())) {
        // MSG_NOSIGNAL keeps a dead helper from raising SIGPIPE. A send that is not whole leaves
        // the stream out of step, so the helper is ended.
        code = errno;
        stop();
        return std::nullopt;
    }
    char header[RemovalHelperProtocol::kReplyHeader];
    if (readExactly(header, sizeof header)) {
        std::size_t length = 0;
        auto reply = RemovalHelperProtocol::decodeReplyHeader({header, sizeof header}, length);
        // The length comes from a single header byte, so at most 255 text bytes follow. A length
        // of 0 reads nothing, because readExactly returns true at once.
        reply.text.resize(length);
        if (readExactly(reply.text.data(), reply.text.size())) {
            return reply;
        }
    }
    // End of file or an error in the middle of a reply ends the helper, and its exit status is
    // returned in code.
    code = stop();
    return std::nullopt;
}

// Closing the socket gives the helper end of input, which is its cue to exit. reap() then waits
// for it, so stop() blocks until the child has ended.
int RemovalHelperProcess::stop() {
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    return reap();
}

int RemovalHelperProcess::reap() {
    if (m_pid <= 0) {
        return 0;
    }
    int status = 0;
    // Only EINTR is retried. On any other waitpid failure, status stays 0 and the result is 0.
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
    return exitStatus(status);
}

// Loops until every byte has arrived. End of file, or any error other than EINTR, answers false,
// possibly after part of the buffer was already filled.
bool RemovalHelperProcess::readExactly(char* buffer, std::size_t length) {
    while (length > 0) {
        const ssize_t got = ::read(m_socket, buffer, length);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        buffer += got;
        length -= static_cast<std::size_t>(got);
    }
    return true;
}
