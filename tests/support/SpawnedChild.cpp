#include "support/SpawnedChild.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

SpawnedChild::SpawnedChild(const std::map<std::string, std::string>& environment,
                           std::vector<std::string> argv) {
    // The child's own ID is known only inside it, so a shell sets those variables and then
    // becomes the program; everything is made before the fork, which leaves the child only
    // async-signal-safe calls.
    std::string script;
    std::vector<std::string> variables;
    for (const auto& [name, value] : environment) {
        if (value == "$PID") {
            script += "export " + name + "=$$; ";
        } else if (value == "$OTHERPID") {
            script += "export " + name + "=$(($$ + 100000)); ";
        } else {
            variables.push_back(name);
            variables.back() += '=';
            variables.back() += value;
        }
    }
    script += "exec";
    for (const std::string& arg : argv) {
        script += " '" + arg + "'";
    }
    std::vector<std::string> shell = {"/bin/sh", "-c", script};
    std::vector<char*> args;
    args.reserve(shell.size() + 1);
    for (std::string& arg : shell) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(variables.size() + 1);
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) {
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        // A group of its own, so the end takes whatever the program started too: an orphan
        // holding the test's output open would keep the test runner waiting for it.
        ::setpgid(0, 0);
        ::execve(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    // The pipe closes on the shell's exec; the program's own exec follows at once.
    ::close(ready[1]);
    char byte;
    while (::read(ready[0], &byte, 1) > 0) {
    }
    ::close(ready[0]);
    waitForExec(argv.front());
}

void SpawnedChild::waitForExec(const std::string& program) {
    char* resolved = ::realpath(program.c_str(), nullptr);
    const std::string wanted = resolved != nullptr ? resolved : program;
    std::free(resolved);
    const std::string exe = "/proc/" + std::to_string(m_pid) + "/exe";
    for (int tries = 0; tries < 500; ++tries) {
        char target[4096];
        const ssize_t length = ::readlink(exe.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, static_cast<std::size_t>(length)) == wanted) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

SpawnedChild::~SpawnedChild() {
    if (m_pid > 0 && !m_reaped) {
        ::kill(-m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

bool SpawnedChild::waitForExit(int limitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!m_reaped) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_reaped = true;
        } else if (std::chrono::steady_clock::now() >= deadline) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    return m_reaped;
}
