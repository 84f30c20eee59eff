/*
 * Forks python3 running the release server script on the folder, with the script's standard output
 * piped back. The first line the script prints is read as the port that url builds addresses on.
 * The destructor kills and reaps the child.
 */
#pragma once

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// The local release site of release_server.py, serving a fixture folder on 127.0.0.1 for
// the object's lifetime.
class ReleaseServer {
public:
    explicit ReleaseServer(const std::filesystem::path& folder) {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        m_pid = ::fork();
        // If exec fails, the child ends with 127 at once instead of running on as a copy of the
        // test.
        if (m_pid == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::close(fds[0]);
            ::execlp("python3", "python3", TIDEWELL_RELEASE_SERVER, folder.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(fds[1]);
        // fgets blocks until the script prints its first line, so the constructor returns only
        // with the port known or the pipe closed; "8123\n" gives 8123, as stoi stops at the
        // newline, and with no line m_port stays 0.
        if (FILE* out = ::fdopen(fds[0], "r")) {
            char line[32] = {};
            if (std::fgets(line, sizeof line, out) != nullptr) {
                m_port = std::stoi(line);
            }
            std::fclose(out);
        }
    }
    ~ReleaseServer() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    ReleaseServer(const ReleaseServer&) = delete;
    ReleaseServer& operator=(const ReleaseServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
    }
    // An address on this machine where nothing listens (the discard port).
    static std::string deadUrl() { return "http://127.0.0.1:9/latest.plist"; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};
