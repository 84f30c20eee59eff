#pragma once

#include "platform/PrivateBusConfig.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

// A private message bus standing in for the system bus (DBUS_SYSTEM_BUS_ADDRESS points to it
// while the object lives; or the variable given, DBUS_SESSION_BUS_ADDRESS say), with services
// started on it as child programs. Everything started is ended by its process id when the
// object goes.
class PrivateBus {
public:
    explicit PrivateBus(TempTree& tree, const char* variable = "DBUS_SYSTEM_BUS_ADDRESS") {
        const auto config = tree.write(std::string("bus/") + variable + ".conf", kPrivateBusConfig);
        const auto started =
            ShellCommand::run("dbus-daemon --config-file=" + ShellCommand::quoted(config.string()) +
                              " --fork --print-address=1 --print-pid=1");
        const auto newline = started.out.find('\n');
        if (started.status != 0 || newline == std::string::npos) {
            return;
        }
        m_address = started.out.substr(0, newline);
        m_pids.push_back(std::stoi(started.out.substr(newline + 1)));
        tree.setEnv(variable, m_address);
    }
    ~PrivateBus() {
        for (const int pid : m_pids) {
            ::kill(pid, SIGTERM);
        }
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool running() const { return !m_address.empty(); }

    // Starts a program in the background on the bus and waits until it owns name.
    bool startService(const std::string& commandLine, const std::string& name) {
        const auto started = ShellCommand::run(commandLine + " >/dev/null 2>&1 & echo $!");
        if (started.status != 0) {
            return false;
        }
        m_pids.push_back(std::stoi(started.out));
        const std::string ask = "busctl --address=" + ShellCommand::quoted(m_address) + " status " +
                                name + " >/dev/null 2>&1";
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (ShellCommand::run(ask).status == 0) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

private:
    std::string m_address;
    std::vector<int> m_pids;
};
