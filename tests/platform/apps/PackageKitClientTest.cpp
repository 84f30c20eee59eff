/*
 * Tests package removal. PackageKitClient removes a package by name through PackageKit, and
 * LinuxAppUninstaller sends each PackageOwner kind to PackageKit, flatpak or snap. The fixture
 * runs a fake PackageKit on a private bus, fed a JSON state of installed packages and their
 * dependants, and writing each package it removes to a file. The tests require refusal rather than
 * partial removal when other packages depend on one, a prompt failure when there is no bus, and
 * that option-like or invalid names never reach a program.
 */
#include "platform/apps/PackageKitClient.h"

#include "platform/apps/LinuxAppUninstaller.h"
#include "support/FakeProgram.h"
#include "support/FakeServiceTest.h"
#include "support/ShellCommand.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace {

// A fake PackageKit on a private bus standing in for the system bus.
class PackageKitFixture : public FakeServiceTest {
protected:
    void SetUp() override {
        // Each installed value is a package id of name, version, arch and data joined by
        // semicolons; libfoo lists two dependants.
        m_tree.write("pk/state.json",
                     R"({"installed": {"hello": "hello;1.0;all;fixture",
                                       "libfoo": "libfoo;2.0;amd64;fixture",
                                       "foo-tools": "foo-tools;2.0;amd64;fixture",
                                       "foo-gui": "foo-gui;2.0;amd64;fixture"},
                         "dependants": {"libfoo": ["foo-tools", "foo-gui"]}})");
        // Each path is shell-quoted, so a temporary folder with spaces still forms one argument.
        const std::string command = ShellCommand::quoted(TIDEWELL_TEST_FAKE_PACKAGEKIT) + " " +
                                    ShellCommand::quoted(path("pk/state.json")) + " " +
                                    ShellCommand::quoted(path("pk/removed"));
        // Starting the fake registers the PackageKit name on the private bus that stands in for
        // the system bus.
        startFake(command, "org.freedesktop.PackageKit");
    }

    // What the fake has removed, one package per line; empty when nothing went.
    std::string removed() const { return contents("pk/removed"); }
};

} // namespace

TEST_F(PackageKitFixture, RemovesAPackageNothingDependsOn) {
    PackageOwner owner;
    owner.kind = PackageOwner::Kind::Deb;
    owner.name = "hello";
    // A Deb owner is handed to PackageKit.
    const auto outcome = LinuxAppUninstaller().uninstall(owner);
    EXPECT_TRUE(outcome.removed) << outcome.message;
    EXPECT_EQ(removed(), "hello\n");
}

TEST_F(PackageKitFixture, RefusesAndNamesThePackagesThatWouldGoToo) {
    const auto outcome = PackageKitClient().removePackage("libfoo");
    EXPECT_FALSE(outcome.removed);
    // The dependants appear in the order the state lists them, and the empty file below shows the
    // refusal removed nothing.
    EXPECT_EQ(outcome.message,
              "Removing libfoo would also remove foo-tools, foo-gui; nothing was removed");
    EXPECT_EQ(removed(), "");
}

TEST_F(PackageKitFixture, APackageThatIsNotInstalledIsAClearFailure) {
    const auto outcome = PackageKitClient().removePackage("absent");
    EXPECT_FALSE(outcome.removed);
    EXPECT_EQ(outcome.message, "absent is not an installed package");
}

TEST(PackageKitClient, NoBusIsAFailureNotAHang) {
    TempTree tree;
    // The system bus address points at a socket that does not exist, so the client must fail
    // rather than wait.
    tree.setEnv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (tree.root() / "none").string());
    const auto outcome = PackageKitClient().removePackage("hello");
    EXPECT_FALSE(outcome.removed);
    EXPECT_TRUE(outcome.message.starts_with("PackageKit is not available")) << outcome.message;
}

TEST(LinuxAppUninstaller, RunsFlatpakAndSnapWithTheirOwnOptions) {
    TempTree tree;
    FakePrograms programs(tree);
    programs.add("flatpak", "exit 0");
    // snap fails with an error on stderr, which the outcome message must carry after a snap failed
    // prefix.
    programs.add("snap", "echo 'error: snap \"spotify\" has running apps (spotify)' >&2; exit 1");
    PackageOwner flatpak;
    flatpak.kind = PackageOwner::Kind::Flatpak;
    flatpak.name = "org.example.Web";
    flatpak.installation = "user";
    EXPECT_TRUE(LinuxAppUninstaller().uninstall(flatpak).removed);
    flatpak.installation = "system";
    EXPECT_TRUE(LinuxAppUninstaller().uninstall(flatpak).removed);
    PackageOwner snap;
    snap.kind = PackageOwner::Kind::Snap;
    snap.name = "spotify";
    const auto outcome = LinuxAppUninstaller().uninstall(snap);
    EXPECT_FALSE(outcome.removed);
    EXPECT_EQ(outcome.message, "snap failed: error: snap \"spotify\" has running apps (spotify)");
    // Each installation maps to its own flag, and -- ends the options before the id or name.
    EXPECT_EQ(programs.calls(), "flatpak uninstall --user --noninteractive -- org.example.Web\n"
                                "flatpak uninstall --system --noninteractive -- org.example.Web\n"
                                "snap remove -- spotify\n");
}

TEST(LinuxAppUninstaller, ANameThatIsNoIdReachesNoProgram) {
    struct Case {
        PackageOwner::Kind kind;
        const char* name;
        const char* installation;
        const char* message;
    };
    // Option-like names, a two-part Flatpak id, an uppercase snap name and an option given as the
    // installation are all refused with a message.
    const Case cases[] = {
        {PackageOwner::Kind::Flatpak, "--all", "system",
         "\"--all\" is not a Flatpak application id; nothing was removed"},
        {PackageOwner::Kind::Flatpak, "--unused", "user",
         "\"--unused\" is not a Flatpak application id; nothing was removed"},
        {PackageOwner::Kind::Flatpak, "org.example", "user",
         "\"org.example\" is not a Flatpak application id; nothing was removed"},
        {PackageOwner::Kind::Flatpak, "org.example.Web", "--all",
         "\"--all\" is not a Flatpak installation; nothing was removed"},
        {PackageOwner::Kind::Snap, "-h", "", "\"-h\" is not a snap name; nothing was removed"},
        {PackageOwner::Kind::Snap, "--help", "",
         "\"--help\" is not a snap name; nothing was removed"},
        {PackageOwner::Kind::Snap, "Spotify", "",
         "\"Spotify\" is not a snap name; nothing was removed"},
    };
    TempTree tree;
    FakePrograms programs(tree);
    programs.add("flatpak", "exit 0");
    programs.add("snap", "exit 0");
    for (const Case& c : cases) {
        PackageOwner owner;
        owner.kind = c.kind;
        owner.name = c.name;
        owner.installation = c.installation;
        const auto outcome = LinuxAppUninstaller().uninstall(owner);
        EXPECT_FALSE(outcome.removed) << c.name;
        EXPECT_EQ(outcome.message, c.message);
    }
    // No fake program was run for any case.
    EXPECT_EQ(programs.calls(), "");
}
