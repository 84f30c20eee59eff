#pragma once

#include "platform/RemovalHelperProtocol.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The privileged removal helper as a child process with administrator rights: started once
// through pkexec (which shows the desktop's password prompt), it then removes one path per
// request until this object goes. TIDEWELL_ELEVATE replaces pkexec: empty runs the helper
// directly, any other value is a program run as `PROGRAM HELPER`.
// Not thread-safe: its owner serialises calls. Blocks while the prompt is shown.
class RemovalHelperProcess {
public:
    enum class Start { Ready, NotStarted, Denied };

    RemovalHelperProcess() = default;
    ~RemovalHelperProcess();
    RemovalHelperProcess(const RemovalHelperProcess&) = delete;
    RemovalHelperProcess& operator=(const RemovalHelperProcess&) = delete;

    // Starts the helper and waits until it is ready or has ended. code: the errno of a start
    // that failed, or the exit status of a denied start (126 prompt dismissed, 127 not
    // authorised or no polkit).
    Start start(int& code);
    bool isRunning() const { return m_pid > 0; }

    // Sends one request; nothing when the helper is gone (code: errno or its exit status).
    std::optional<RemovalHelperProtocol::Reply>
    remove(const RemovalHelperProtocol::Request& request, int& code);

    // Ends the helper (end of input) and answers its exit status; 0 when none was running.
    int stop();

    // The command line that starts the helper.
    static std::vector<std::string> command();

private:
    bool readExactly(char* buffer, std::size_t length);
    int reap();

    pid_t m_pid = -1;
    int m_socket = -1;
};
