/*
 * Unit tests for three things: how RunningBrowsers::belongsTo ties a process to a browser row, how
 * RunningApplications reads the launching desktop entry out of a raw environment block, and the
 * wording of the close-browsers message. The cases are table driven, with each row labelled so a
 * failure names it.
 */
#include "internet/RunningBrowsers.h"

#include <gtest/gtest.h>

using Process = RunningApplications::Process;

namespace {

// name and desktopId get the same id. An empty snapName is the default for a row that is not a
// snap.
BrowserRow browser(const std::string& desktopId, const std::string& program,
                   const std::string& snapName = {}) {
    BrowserRow row;
    row.name = desktopId;
    row.desktopId = desktopId;
    row.program = program;
    row.snapName = snapName;
    return row;
}

} // namespace

TEST(RunningBrowsers, TellsAProcessByItsScopeEntrySnapOrExecutable) {
    struct Case {
        const char* name;
        Process process;
        BrowserRow browser;
        bool expected;
    };
    // A match may come from the cgroup scope, the launched desktop entry or the executable path.
    // The near misses are also checked: another app's scope, a snap whose name only starts with
    // "chromium", and an unrelated binary in the browser's bin folder.
    const Case cases[] = {
        {"systemd scope",
         {.cgroup = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                    "app-gnome-google\\x2dchrome-4242.scope\n"},
         browser("google-chrome", "/usr/bin/google-chrome-stable"),
         true},
        {"another application's scope",
         {.cgroup = "0::/user.slice/app.slice/app-gnome-org.gnome.Terminal-1.scope\n"},
         browser("google-chrome", "/usr/bin/google-chrome-stable"),
         false},
        {"launched entry",
         {.launchedEntry = "/usr/share/applications/firefox-esr.desktop"},
         browser("firefox-esr", "firefox-esr"),
         true},
        {"snap scope",
         {.cgroup = "0::/user.slice/app.slice/snap.chromium.chromium-1a2b.scope\n"},
         browser("chromium_chromium", "/snap/bin/chromium", "chromium"),
         true},
        {"another snap",
         {.cgroup = "0::/user.slice/app.slice/snap.chromium-ffmpeg.x-1.scope\n"},
         browser("chromium_chromium", "/snap/bin/chromium", "chromium"),
         false},
        {"executable of the launcher's own folder",
         {.executable = "/opt/google/chrome/chrome"},
         browser("google-chrome", "/opt/google/chrome/google-chrome"),
         true},
        {"same executable name",
         {.executable = "/usr/lib/chromium/chromium"},
         browser("chromium", "chromium"),
         true},
        {"a shell in the same bin folder says nothing",
         {.executable = "/usr/bin/bash"},
         browser("vivaldi", "/usr/bin/vivaldi-stable"),
         false},
    };
    for (const Case& c : cases) {
        // The streamed name labels whichever case fails.
        EXPECT_EQ(RunningBrowsers::belongsTo(c.process, c.browser), c.expected) << c.name;
    }
}

TEST(RunningBrowsers, LaunchedEntryCountsOnlyForTheProcessItWasSetFor) {
    using namespace std::string_view_literals;
    // The sv literal keeps the embedded NULs; a plain char pointer would end at the first one. The
    // entry counts only when the PID variable equals the pid asked about, so 77 yields the path
    // and 78 yields an empty string.
    const auto environ = "A=1\0GIO_LAUNCHED_DESKTOP_FILE=/usr/share/applications/x.desktop\0"
                         "GIO_LAUNCHED_DESKTOP_FILE_PID=77\0"sv;
    EXPECT_EQ(RunningApplications::launchedEntryFromEnviron(environ, 77),
              "/usr/share/applications/x.desktop");
    EXPECT_EQ(RunningApplications::launchedEntryFromEnviron(environ, 78), "");
}

TEST(RunningBrowsers, MessageNamesEachBrowserOnceCommaSeparated) {
    // Three pids but two names: the message lists names only, in the order given.
    const RunningBrowsers::Found found{{"Safari", "Firefox"}, {10, 11, 12}};
    EXPECT_EQ(found.message(), "Please close Safari, Firefox to start clean!");
}
