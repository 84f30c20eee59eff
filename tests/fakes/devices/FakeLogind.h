#pragma once

#include "support/PrivateBus.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

// The fake logind (FakeLogind.py) on a private bus standing in for the system bus, for the
// life of the object. options are the fake's own (--can no, --refuse, --hang, --sysfs DIR).
class FakeLogind {
public:
    explicit FakeLogind(TempTree& tree, const std::string& options = {})
        : m_log((tree.root() / "logind.log").string()), m_bus(tree) {
        m_running = m_bus.running() &&
                    m_bus.startService(ShellCommand::quoted(TIDEWELL_TEST_FAKE_LOGIND) + " " +
                                           ShellCommand::quoted(m_log) + " " + options,
                                       "org.freedesktop.login1");
    }

    // False where dbus-daemon or python3-dbus is missing; tests skip then.
    bool running() const { return m_running; }

    // What the fake was asked, one call a line.
    std::string calls() const {
        std::ifstream file(m_log);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Inhibitors held now (taken minus released), once it is expected or after two seconds:
    // the fake sees a release only when it next looks.
    int heldInhibitors(int expected) const {
        int held = count();
        for (int attempt = 0; held != expected && attempt < 100; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            held = count();
        }
        return held;
    }

private:
    int count() const {
        std::istringstream lines(calls());
        int held = 0;
        for (std::string line; std::getline(lines, line);) {
            held += line.starts_with("Inhibit ") ? 1 : line.starts_with("Release ") ? -1 : 0;
        }
        return held;
    }

    std::string m_log;
    PrivateBus m_bus;
    bool m_running = false;
};
