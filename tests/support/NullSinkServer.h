#pragma once

#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <chrono>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <thread>

// A headless PulseAudio for one test: its only output is a null sink, found through the
// fixture's XDG_RUNTIME_DIR; ended by its process id when the object goes.
class NullSinkServer {
public:
    explicit NullSinkServer(TempTree& tree) {
        const auto runtime = tree.mkdir("run");
        ::chmod(runtime.c_str(), 0700);
        tree.setEnv("XDG_RUNTIME_DIR", runtime.string());
        tree.setEnv("PULSE_SERVER", "unix:" + (runtime / "pulse/native").string());
        if (ShellCommand::run("command -v pulseaudio >/dev/null").status != 0) {
            return;
        }
        const auto started = ShellCommand::run(
            "pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit "
            "-L module-null-sink -L module-native-protocol-unix >/dev/null 2>&1 & echo $!");
        if (started.status != 0) {
            return;
        }
        m_pid = std::stoi(started.out);
        for (int attempt = 0; attempt < 200 && !m_running; ++attempt) {
            m_running = ShellCommand::run("pactl info >/dev/null 2>&1").status == 0;
            if (!m_running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }
    // Returns once the server no longer answers, so a test can rely on it being gone.
    ~NullSinkServer() {
        if (m_pid <= 0) {
            return;
        }
        ::kill(m_pid, SIGTERM);
        for (int attempt = 0; attempt < 200 && m_running; ++attempt) {
            m_running = ShellCommand::run("pactl info >/dev/null 2>&1").status == 0;
            if (m_running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }
    NullSinkServer(const NullSinkServer&) = delete;
    NullSinkServer& operator=(const NullSinkServer&) = delete;

    // False where pulseaudio is not installed or did not start; tests skip then.
    bool running() const { return m_running; }

    // What pactl says about the default sink ("Mute: no", "Volume: front-left: 32768 / ...").
    static std::string pactl(const std::string& arguments) {
        return ShellCommand::run("pactl " + arguments + " 2>&1").out;
    }

private:
    int m_pid = -1;
    bool m_running = false;
};
