#pragma once

#include "platform/base/UniqueFd.h"

#include <mutex>
#include <string>
#include <sys/types.h>
#include <vector>

// The one srm child of a shredding run: started with its output discarded and its error
// output kept (the reasons it gives), awaited by its own pid only (other children of the
// process never count), and terminated from any thread.
class EraserProcess {
public:
    // argv[0] is the program's path. False when it could not be started, or when the
    // process was already told to terminate.
    bool start(const std::vector<std::string>& argv);
    // Blocks until the child ended and reaps it; at once when none runs. True when it ended
    // with status 0 (or none ran).
    bool wait();
    // Sends SIGTERM to the running child, and refuses any later start.
    void terminate();
    // What the last child wrote to its error output.
    std::string errorOutput() const;

private:
    std::mutex m_mutex;
    pid_t m_pid = 0;
    bool m_terminated = false;
    UniqueFd m_errors;
};
