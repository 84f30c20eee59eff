#pragma once

#include "platform/removal/PrivilegedHelper.h"

#include <string>
#include <sys/types.h>
#include <vector>

// The privileged removal helper as a child process, started through pkexec (which shows the
// desktop's password prompt); it ends when this object goes. TIDEWELL_ELEVATE replaces pkexec:
// empty runs the helper directly, any other value is a program run as `PROGRAM HELPER`.
class RemovalHelperProcess final : public PrivilegedHelper {
public:
    RemovalHelperProcess() = default;
    ~RemovalHelperProcess() override;
    RemovalHelperProcess(const RemovalHelperProcess&) = delete;
    RemovalHelperProcess& operator=(const RemovalHelperProcess&) = delete;

    Start start(int& code) override;
    bool isRunning() const override { return m_pid > 0; }
    std::optional<RemovalHelperProtocol::Reply>
    remove(const RemovalHelperProtocol::Request& request, int& code) override;
    // Ends the helper by closing its input.
    int stop() override;

    // The command line that starts the helper.
    static std::vector<std::string> command();

private:
    bool readExactly(char* buffer, std::size_t length);
    int reap();

    pid_t m_pid = -1;
    int m_socket = -1;
};
