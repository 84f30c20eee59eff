/*
 * Runs a program through posix_spawnp, with stdin from /dev/null and stdout and stderr on two
 * close-on-exec pipes. It reads both pipes until they close, then reaps the child and maps its
 * wait status to one number. The child keeps only the dup2'd copies of the write ends.
 */
#include "platform/base/ChildProcess.h"

#include "platform/base/CommandValues.h"
#include "platform/base/UniqueFd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// A normal exit gives its code, and death by a signal gives 128 plus the signal, so SIGTERM (15)
// gives 143. Anything else gives -1.
int exitStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

// Reads both pipes to their ends at once, so a chatty program cannot block on a full pipe.
void drain(int outFd, int errFd, std::string& out, std::string& err) {
    std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&out, &err};
    // Counts the pipes not yet at end of file. A retired pipe gets fd -1, which poll ignores.
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        for (std::size_t index = 0; index < fds.size(); ++index) {
            if (fds[index].fd < 0 || fds[index].revents == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(fds[index].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[index]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                fds[index].fd = -1;
                --open;
            }
        }
    }
}

} // namespace

ChildProcess::Result ChildProcess::run(const std::vector<std::string>& argv) {
    Result result;
    int outPipe[2];
    int errPipe[2];
    // An empty argv names no program, so the result stays not started.
    if (argv.empty() || ::pipe2(outPipe, O_CLOEXEC) != 0) {
        return result;
    }
    UniqueFd outRead(outPipe[0]);
    UniqueFd outWrite(outPipe[1]);
    if (::pipe2(errPipe, O_CLOEXEC) != 0) {
        return result;
    }
    UniqueFd errRead(errPipe[0]);
    UniqueFd errWrite(errPipe[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outWrite.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
    std::vector<char*> words;
    words.reserve(argv.size() + 1);
    for (const auto& word : argv) {
        words.push_back(const_cast<char*>(word.c_str()));
    }
    words.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, words[0], &actions, nullptr, words.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write ends must close before draining, or drain would wait forever for an end
    // of file that never comes.
    outWrite.reset();
    errWrite.reset();
    if (spawned != 0) {
        return result;
    }
    result.started = true;
    drain(outRead.get(), errRead.get(), result.out, result.err);
    int status = 0;
    // Retries when a signal interrupts waitpid. The child is reaped only after both of its pipes
    // have closed.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = exitStatus(status);
    return result;
}

bool ChildProcess::terminate(long long pid) {
    // The pid goes after "--", so kill never reads it as an option.
    return CommandValues::isProcessId(pid) &&
           run({"/bin/kill", "--", std::to_string(pid)}).succeeded();
}
