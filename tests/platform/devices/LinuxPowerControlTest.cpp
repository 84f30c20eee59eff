/*
 * Tests LinuxPowerControl against fakes on private D-Bus buses. FakeLogind logs each call it gets
 * as one line, and the tests compare that log after run() or preventSleep(). Log out uses a
 * private session bus, an optional fake session manager started as a bus service, and FakePrograms
 * recording calls to a scripted loginctl. Each test skips when dbus-daemon or python3-dbus is
 * missing.
 */
#include "platform/devices/LinuxPowerControl.h"

#include "fakes/devices/FakeLogind.h"
#include "support/FakeProgram.h"
#include "support/PrivateBus.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using Action = PowerControl::Action;

TEST(LinuxPowerControl, EachPowerActionReachesLogindAndMayAskForAPassword) {
    struct Case {
        Action action;
        const char* call;
    };
    TempTree tree;
    FakeLogind logind(tree);
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    std::string expected;
    // expected grows with each action, so the log must hold every earlier call in order plus the
    // new one. The true argument is what lets logind ask for a password.
    for (const Case& c :
         {Case{Action::ShutDown, "PowerOff true\n"}, Case{Action::Sleep, "Suspend true\n"},
          Case{Action::Restart, "Reboot true\n"}}) {
        const auto outcome = LinuxPowerControl().run(c.action);
        EXPECT_TRUE(outcome.done) << c.call << outcome.message;
        expected += c.call;
        EXPECT_EQ(logind.calls(), expected);
    }
}

TEST(LinuxPowerControl, ARefusedActionIsAFailureNotASuccess) {
    TempTree tree;
    FakeLogind logind(tree, "--refuse");
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    // A refusal from logind must come back as done=false, with logind's error text passed through
    // as the message.
    const auto outcome = LinuxPowerControl().run(Action::Restart);
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(outcome.message, "Access denied");
}

TEST(LinuxPowerControl, ClosingTheHandleReleasesTheOneInhibitorItTook) {
    TempTree tree;
    FakeLogind logind(tree);
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    LinuxPowerControl power;
    std::string reason;
    // The returned descriptor is the inhibitor lock; reason is printed if no descriptor came back.
    UniqueFd held = power.preventSleep("Sleep prevention is on", reason);
    ASSERT_TRUE(held.valid()) << reason;
    // One Inhibit call covering idle and sleep in block mode, with the given text as the reason.
    EXPECT_EQ(logind.calls(), "Inhibit idle:sleep Tidewell Sleep prevention is on block\n");
    EXPECT_EQ(logind.heldInhibitors(1), 1);
    // Closing the descriptor through reset must bring the fake's count of held inhibitors from 1
    // to 0.
    held.reset();
    EXPECT_EQ(logind.heldInhibitors(0), 0);
}

// Log out asks the session manager that is there; only where none is does it end the login
// session, and a session manager that refuses is never overridden.
TEST(LinuxPowerControl, LogOutGoesToTheSessionManagerThatIsThere) {
    struct Case {
        const char* name;
        const char* desktop; // whose session manager is on the session bus, or null
        bool refuse;
        const char* sessionId;
        bool done;
        const char* sessionCalls;
        const char* programCalls;
    };
    for (const Case& c : {
             // A session id that starts with "--" is never handed to loginctl, even after the "--"
             // separator. An empty id leaves nothing to end. Both cases fail without any call.
             Case{"GNOME", "gnome", false, "7", true, "gnome Logout 1\n", ""},
             Case{"KDE", "kde", false, "7", true, "kde logout 0 0 0\n", ""},
             Case{"GNOME refusing", "gnome", true, "7", false, "gnome Logout 1\n", ""},
             Case{"no session manager", nullptr, false, "7", true, "",
                  "loginctl terminate-session -- 7\n"},
             Case{"a session id that is an option", nullptr, false, "--help", false, "", ""},
             Case{"nothing to end", nullptr, false, "", false, "", ""},
         }) {
        // Each case gets a fresh tree and session bus, so a session manager from one case is gone
        // in the next.
        TempTree tree;
        PrivateBus sessionBus(tree, "DBUS_SESSION_BUS_ADDRESS");
        if (!sessionBus.running()) {
            GTEST_SKIP() << "dbus-daemon could not start a private bus";
        }
        tree.setEnv("XDG_SESSION_ID", c.sessionId);
        FakePrograms programs(tree);
        // loginctl becomes a script that exits 0, and FakePrograms records each call to it.
        programs.add("loginctl", "exit 0");
        const std::string log = (tree.root() / "session.log").string();
        if (c.desktop != nullptr) {
            const bool gnome = std::string(c.desktop) == "gnome";
            // The fake session manager is started under the bus name of the desktop in the case,
            // and writes each call it receives to session.log.
            if (!sessionBus.startService(
                    ShellCommand::quoted(TIDEWELL_TEST_FAKE_SESSION_MANAGER) + " " + c.desktop +
                        " " + ShellCommand::quoted(log) + (c.refuse ? " --refuse" : ""),
                    gnome ? "org.gnome.SessionManager" : "org.kde.ksmserver")) {
                GTEST_SKIP() << "the fake session manager needs python3-dbus";
            }
        }
        const auto outcome = LinuxPowerControl().run(Action::LogOut);
        EXPECT_EQ(outcome.done, c.done) << c.name << ": " << outcome.message;
        // When no session manager ran, session.log never exists and reads as empty, matching the
        // empty expectation.
        std::ifstream file(log);
        const std::string sessionCalls((std::istreambuf_iterator<char>(file)), {});
        EXPECT_EQ(sessionCalls, c.sessionCalls) << c.name;
        EXPECT_EQ(programs.calls(), c.programCalls) << c.name;
    }
}
