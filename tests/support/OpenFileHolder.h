#pragma once

#include <filesystem>
#include <sys/types.h>

// A real child process that holds a file open until the object ends it, for tests of what
// running processes keep in use.
class OpenFileHolder {
public:
    explicit OpenFileHolder(const std::filesystem::path& file);
    ~OpenFileHolder() { end(); }
    OpenFileHolder(const OpenFileHolder&) = delete;
    OpenFileHolder& operator=(const OpenFileHolder&) = delete;

    // The child's process id, or -1 once it has ended (or could not start).
    pid_t pid() const { return m_pid; }
    void end();

private:
    pid_t m_pid = -1;
};
