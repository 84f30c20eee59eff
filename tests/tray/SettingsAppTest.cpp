/*
 * Tests SettingsApp::program, which picks a settings program from the desktop name and a predicate
 * telling whether a program is installed. The desktop's own program comes first, then any
 * installed one, or none at all.
 */
#include "tray/SettingsApp.h"

#include <gtest/gtest.h>
#include <set>

TEST(SettingsApp, PicksTheDesktopsOwnThenAnyInstalled) {
    struct Case {
        const char* desktop;
        std::set<std::string> installed;
        std::optional<std::string> expected;
    };
    // "ubuntu:GNOME" is a colon list that still matches GNOME. XFCE and the empty desktop fall
    // back to whatever is installed. An empty set gives std::nullopt.
    const Case cases[] = {
        {"ubuntu:GNOME", {"systemsettings", "gnome-control-center"}, "gnome-control-center"},
        {"KDE", {"gnome-control-center", "systemsettings"}, "systemsettings"},
        {"XFCE", {"gnome-control-center"}, "gnome-control-center"},
        {"", {"xfce4-settings-manager"}, "xfce4-settings-manager"},
        {"GNOME", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The predicate only looks in the case's set, so nothing on the machine affects the
        // choice.
        EXPECT_EQ(SettingsApp::program(
                      c.desktop, [&](const std::string& p) { return c.installed.count(p) > 0; }),
                  c.expected)
            << c.desktop;
    }
}
