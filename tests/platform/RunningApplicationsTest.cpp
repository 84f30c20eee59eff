/*
 * Tests how RunningApplications maps a process's cgroup text to the desktop id of the application
 * unit it runs in, and how desktopIds gathers those ids over the running processes. Files written
 * under the temporary tree's sysroot stand in for /proc.
 */
#include "platform/RunningApplications.h"

#include "support/TempTree.h"

#include <algorithm>
#include <gtest/gtest.h>

TEST(RunningApplications, DesktopIdFromTheApplicationsUnit) {
    // Ids come only from app- units. For a scope, the launcher word (gnome, flatpak) and the
    // trailing number are cut; for a service, the @ instance is cut; and \x2d decodes to a dash. A
    // session scope, a system service and empty text yield no id.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-gnome-org.gnome.Calculator-4242.scope\n",
         "org.gnome.Calculator"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-flatpak-org.mozilla.firefox-1234.scope\n",
         "org.mozilla.firefox"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-gnome-google\\x2dchrome-77.scope\n",
         "google-chrome"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
         "app-org.kde.dolphin@8a3b.service\n",
         "org.kde.dolphin"},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", std::nullopt},
        {"0::/system.slice/cron.service\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [cgroup, id] : cases) {
        EXPECT_EQ(RunningApplications::desktopIdFromCgroup(cgroup), id) << cgroup;
    }
}

TEST(RunningApplications, ReadsEveryProcessOnce) {
    TempTree tree;
    const std::string unit = "0::/user.slice/app.slice/app-gnome-org.gnome.Maps-";
    // Two processes in the same unit must give the id only once.
    tree.write("sysroot/proc/100/cgroup", unit + "1.scope\n");
    tree.write("sysroot/proc/101/cgroup", unit + "1.scope\n");
    // A process in a system service contributes no id.
    tree.write("sysroot/proc/102/cgroup", "0::/system.slice/dbus.service\n");
    tree.write("sysroot/proc/self/cgroup", unit + "9.scope\n");
    EXPECT_EQ(RunningApplications::desktopIds(), std::vector<std::string>{"org.gnome.Maps"});
}
