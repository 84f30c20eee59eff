/*
 * Tests the status-area readers. NetworkRadio is read from a fake NetworkManager in three modes
 * and with no bus, BluetoothRadio from rfkill folders written under the tree's sysroot, and
 * DesktopPanels picks a settings command from programs on a PATH that holds only fakes. A reader
 * with no source answers std::nullopt, and with no settings program the command is empty.
 */
#include "platform/desktop/DesktopPanels.h"
#include "platform/devices/BluetoothRadio.h"
#include "platform/devices/NetworkRadio.h"
#include "support/FakeProgram.h"
#include "support/FakeServiceTest.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <chrono>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

// Fixture that starts the NetworkManager fake script under its well-known bus name. The mode
// argument picks the wireless state the fake reports, or makes it never answer.
class FakeNetworkManager : public FakeServiceTest {
protected:
    void start(const char* mode) {
        startFake(ShellCommand::quoted(TIDEWELL_TEST_FAKES "/devices/FakeNetworkManager.py") + " " +
                      mode,
                  "org.freedesktop.NetworkManager");
    }
};

} // namespace

TEST_F(FakeNetworkManager, WirelessEnabledIsRead) {
    start("true");
    EXPECT_EQ(NetworkRadio::wirelessEnabled(2s), true);
}

TEST_F(FakeNetworkManager, WirelessDisabledIsRead) {
    start("false");
    EXPECT_EQ(NetworkRadio::wirelessEnabled(2s), false);
}

TEST_F(FakeNetworkManager, ADaemonThatNeverAnswersReadsAsAbsentInTime) {
    start("hang");
    const auto begin = std::chrono::steady_clock::now();
    // The 300 ms timeout passed in, checked against a 3 s bound, shows the caller's timeout is the
    // one honoured.
    EXPECT_EQ(NetworkRadio::wirelessEnabled(300ms), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 3s);
}

TEST(NetworkRadio, NoBusReadsAsAbsent) {
    TempTree tree;
    tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (tree.root() / "no-bus").string());
    EXPECT_EQ(NetworkRadio::wirelessEnabled(1s), std::nullopt);
    // switchCommand is checked with no bus present, and still gives the nmcli command line.
    EXPECT_EQ(NetworkRadio::switchCommand(true), "nmcli radio wifi on");
    EXPECT_EQ(NetworkRadio::switchCommand(false), "nmcli radio wifi off");
}

TEST(BluetoothRadio, RadioSwitches) {
    struct Radio {
        const char* type;
        const char* soft;
        const char* hard;
    };
    // Each case pairs the rfkill entries to write with the expected powered state. No bluetooth
    // entry gives nullopt. A bluetooth radio counts as on only with both soft and hard at 0, and
    // of two bluetooth radios one unblocked one is enough.
    const std::pair<std::vector<Radio>, std::optional<bool>> cases[] = {
        {{}, std::nullopt},
        {{{"wlan", "0", "0"}}, std::nullopt},
        {{{"bluetooth", "0", "0"}}, true},
        {{{"bluetooth", "1", "0"}}, false},
        {{{"bluetooth", "0", "1"}}, false},
        {{{"bluetooth", "1", "0"}, {"bluetooth", "0", "0"}}, true},
    };
    for (const auto& [radios, powered] : cases) {
        TempTree tree;
        for (std::size_t i = 0; i < radios.size(); ++i) {
            // Folders are numbered rfkill0, rfkill1 and so on by position in the case.
            const std::string folder = "sysroot/sys/class/rfkill/rfkill" + std::to_string(i) + "/";
            tree.write(folder + "type", std::string(radios[i].type) + "\n");
            tree.write(folder + "soft", std::string(radios[i].soft) + "\n");
            tree.write(folder + "hard", std::string(radios[i].hard) + "\n");
        }
        EXPECT_EQ(BluetoothRadio::powered(), powered) << radios.size();
    }
}

TEST(DesktopPanels, GnomeFirstThenKde) {
    using Panel = DesktopPanels::Panel;
    TempTree tree;
    FakePrograms programs(tree);
    // PATH holds only the fake bin folder, so only programs added below are found; with none there
    // is no command.
    tree.setEnv("PATH", (tree.root() / "fakebin").string());
    EXPECT_TRUE(DesktopPanels::command(Panel::Bluetooth).empty());

    // With only systemsettings, Bluetooth gives a two-part command whose second part is the KDE
    // module name.
    programs.add("systemsettings", "");
    const auto kde = DesktopPanels::command(Panel::Bluetooth);
    ASSERT_EQ(kde.size(), 2u);
    EXPECT_EQ(kde[1], "kcm_bluetooth");
    EXPECT_EQ(DesktopPanels::command(Panel::SystemInformation).at(1), "kcm_about-distro");
    // Once kinfocenter is present, system information becomes a one-part command.
    programs.add("kinfocenter", "");
    EXPECT_EQ(DesktopPanels::command(Panel::SystemInformation).size(), 1u);

    // With gnome-control-center present it is chosen for every panel, named by its full path, with
    // the GNOME panel name as the argument.
    programs.add("gnome-control-center", "");
    const std::pair<Panel, const char*> gnome[] = {{Panel::Bluetooth, "bluetooth"},
                                                   {Panel::DesktopPicture, "background"},
                                                   {Panel::SystemInformation, "info-overview"}};
    for (const auto& [panel, name] : gnome) {
        const auto command = DesktopPanels::command(panel);
        ASSERT_EQ(command.size(), 2u);
        EXPECT_EQ(command[0], (tree.root() / "fakebin/gnome-control-center").string());
        EXPECT_EQ(command[1], name);
    }
}
