#pragma once

#include "support/TempTree.h"

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// A stand-in browser: a copy of sleep under the name the desktop entry starts, running as our
// child and reaped as soon as it ends.
class FakeBrowser {
public:
    FakeBrowser(TempTree& tree, const std::string& program) {
        const std::filesystem::path copy = tree.root() / "bin" / program;
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file("/bin/sleep", copy);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::execl(copy.c_str(), program.c_str(), "60", nullptr);
            ::_exit(127);
        }
        m_reaper = std::thread([pid = m_pid] { ::waitpid(pid, nullptr, 0); });
    }
    ~FakeBrowser() {
        ::kill(m_pid, SIGKILL);
        m_reaper.join();
    }
    bool running() const { return ::kill(m_pid, 0) == 0; }

private:
    pid_t m_pid = -1;
    std::thread m_reaper;
};
