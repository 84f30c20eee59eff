#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

// A child process that sleeps with an environment of the test's making, ended (SIGKILL) and
// reaped when the object goes unless it ended before.
class SpawnedChild {
public:
    // Runs argv (a sleep of a minute by default) with exactly these variables; a value "$PID"
    // becomes the child's own process ID, "$OTHERPID" a number that is not.
    explicit SpawnedChild(const std::map<std::string, std::string>& environment = {},
                          std::vector<std::string> argv = {"/bin/sleep", "60"});
    ~SpawnedChild();
    SpawnedChild(const SpawnedChild&) = delete;
    SpawnedChild& operator=(const SpawnedChild&) = delete;

    pid_t pid() const { return m_pid; }
    // Waits up to limitMs for the child to end; true when it did (it is reaped then).
    bool waitForExit(int limitMs);

private:
    void waitForExec(const std::string& program);

    pid_t m_pid = -1;
    bool m_reaped = false;
};
