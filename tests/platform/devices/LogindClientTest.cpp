/*
 * Tests LogindClient against a fake logind that runs in each temporary tree, checking the
 * capability queries, a brightness write, a refused write, and that an absent bus, an absent
 * service or a silent service all read as unavailable within a time bound. Each test skips when
 * the fake cannot start. Where checked, the fake's call record holds one line per method, with its
 * arguments, and shows what reached the bus.
 */
#include "platform/devices/LogindClient.h"

#include "fakes/devices/FakeLogind.h"
#include "support/PrivateBus.h"
#include "support/TempTree.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>

// The four answers the fake can give to every Can* query: "yes" and "challenge" count as
// available, while "no" and "na" do not.
TEST(LogindClient, AnswersWhetherEachActionMayBeAskedFor) {
    struct Case {
        const char* answer;
        bool available;
    };
    for (const Case& c :
         {Case{"yes", true}, Case{"challenge", true}, Case{"no", false}, Case{"na", false}}) {
        // A fresh tree and fake for each case, so the call record checked below holds only this
        // case's three queries.
        TempTree tree;
        FakeLogind logind(tree, std::string("--can ") + c.answer);
        if (!logind.running()) {
            GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
        }
        const LogindClient client;
        EXPECT_EQ(client.canPowerOff(), c.available) << c.answer;
        EXPECT_EQ(client.canReboot(), c.available) << c.answer;
        EXPECT_EQ(client.canSuspend(), c.available) << c.answer;
        // The record is compared whole, so each query must make exactly one call, in the order
        // asked.
        EXPECT_EQ(logind.calls(), "CanPowerOff\nCanReboot\nCanSuspend\n");
    }
}

TEST(LogindClient, SetsTheBacklightOfItsOwnSession) {
    TempTree tree;
    tree.write("sysroot/sys/class/backlight/intel_backlight/brightness", "100\n");
    // The fake is pointed at the tree's sysfs class folder, where the backlight written above
    // lives.
    FakeLogind logind(tree, "--sysfs " + (tree.sysroot() / "sys/class").string());
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    const auto outcome = LogindClient().setBrightness("backlight", "intel_backlight", 500);
    EXPECT_TRUE(outcome.done) << outcome.message;
    // The 500 passed in appears unchanged as the raw value in the recorded call.
    EXPECT_EQ(logind.calls(), "SetBrightness backlight intel_backlight 500\n");
}

TEST(LogindClient, ARefusedWriteIsAFailureWithTheReason) {
    TempTree tree;
    FakeLogind logind(tree, "--refuse");
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    const auto outcome = LogindClient().setBrightness("backlight", "acpi_video0", 3);
    EXPECT_FALSE(outcome.done);
    // The message is the reason the refusing fake gave, not a generic failure text.
    EXPECT_EQ(outcome.message, "Access denied");
}

// Whatever is wrong with the bus, every call comes back: as absent, in a few seconds at most.
TEST(LogindClient, NoBusNoLogindOrNoAnswerReadsAsAbsent) {
    struct Case {
        const char* name;
        const char* fakeOptions; // null: no fake on the bus
        bool bus;
    };
    // Cases: nothing listening at the bus address, a bus on which no logind is present, and a
    // logind that never replies. Only the last is expected to report a timeout.
    for (const Case& c : {Case{"no bus", nullptr, false}, Case{"no logind", nullptr, true},
                          Case{"a logind that hangs", "--hang", true}}) {
        TempTree tree;
        std::optional<PrivateBus> bus;
        std::optional<FakeLogind> logind;
        // A fake brings its own bus, a bare PrivateBus gives a bus with no logind, and otherwise
        // the system bus address points at a socket path in the tree that nothing creates.
        if (c.fakeOptions != nullptr) {
            logind.emplace(tree, c.fakeOptions);
            if (!logind->running()) {
                GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
            }
        } else if (c.bus) {
            bus.emplace(tree);
        } else {
            tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (tree.root() / "none").string());
        }
        const auto start = std::chrono::steady_clock::now();
        const LogindClient client;
        // Brightness: power commands may wait minutes for a password prompt.
        const auto outcome = client.setBrightness("backlight", "acpi_video0", 3);
        EXPECT_FALSE(outcome.done) << c.name;
        EXPECT_TRUE(outcome.message.starts_with(
            c.fakeOptions != nullptr ? "logind did not answer in time" : "logind is not available"))
            << c.name << ": " << outcome.message;
        // The remaining calls are checked only in the cases with no fake: canSuspend reads false,
        // and inhibitSleep gives an invalid handle with the reason filled in.
        if (c.fakeOptions == nullptr) {
            std::string reason;
            EXPECT_FALSE(client.canSuspend()) << c.name;
            EXPECT_FALSE(client.inhibitSleep("Tidewell", "test", reason).valid()) << c.name;
            EXPECT_TRUE(reason.starts_with("logind is not available")) << c.name << ": " << reason;
        }
        // The bound covers the client's construction and every call made in the case.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(7)) << c.name;
    }
}
