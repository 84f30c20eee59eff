#include "shredder/EraserProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

bool EraserProcess::start(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);

    // The reasons go to a file in memory rather than a pipe: a child with much to say can
    // never block on a reader that only reads once it has ended.
    m_errors.reset(::memfd_create("srm-errors", MFD_CLOEXEC));
    if (!m_errors.valid()) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, m_errors.get(), STDERR_FILENO);
    // The child starts with no signal blocked and default actions, whatever the caller
    // blocked to await its own stop signals, so that SIGTERM and Ctrl-C reach it.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // Under the lock, so a terminate() cannot slip in between the spawn and the pid's record.
    const std::lock_guard lock(m_mutex);
    pid_t pid = 0;
    const bool started = !m_terminated && ::posix_spawn(&pid, args[0], &actions, &attributes,
                                                        args.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started) {
        m_pid = pid;
    }
    return started;
}

bool EraserProcess::wait() {
    pid_t pid = 0;
    {
        const std::lock_guard lock(m_mutex);
        pid = m_pid;
    }
    if (pid == 0) {
        return true;
    }
    // Wait without reaping first: until the pid is forgotten under the lock, terminate()
    // may still signal it, and an unreaped child's pid cannot be reused by another process.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 &&
           errno == EINTR) {
    }
    {
        const std::lock_guard lock(m_mutex);
        m_pid = 0;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void EraserProcess::terminate() {
    const std::lock_guard lock(m_mutex);
    m_terminated = true;
    if (m_pid != 0) {
        ::kill(m_pid, SIGTERM);
    }
}

std::string EraserProcess::errorOutput() const {
    constexpr std::size_t kMostKept = std::size_t{64} * 1024;
    std::string text(kMostKept, '\0');
    const ssize_t got = m_errors.valid() ? ::pread(m_errors.get(), text.data(), text.size(), 0) : 0;
    text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return text;
}
