#pragma once

#include "support/TempTree.h"

#include <chrono>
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
        // Until the child has run the copy it is still this test program.
        const auto exe = std::filesystem::path("/proc") / std::to_string(m_pid) / "exe";
        for (int tries = 0; tries < 500; ++tries) {
            std::error_code error;
            if (std::filesystem::read_symlink(exe, error) == copy) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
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
