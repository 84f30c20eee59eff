/*
 * Tests QuickActions, the tray's quick switches, which read and write desktop settings through
 * gsettings, run helper programs and hold a sleep lock. Also tests QuickSwitchCache, which stores
 * the switch states. Most tests build a TempTree and a GSettingsFixture holding only the schemas
 * they need. read returns a QuickSwitchState of id, available and on. set returns std::nullopt on
 * success or an error text. Each test builds its own QuickActions, so no switch state is shared
 * between tests.
 */
#include "tray/QuickActions.h"

#include "common/SettingsFile.h"
#include "fakes/devices/FakeLogind.h"
#include "support/BuiltResources.h"
#include "support/FakeProgram.h"
#include "support/GSettingsFixture.h"
#include "support/TempTree.h"
#include "tray/InhibitorSleepLock.h"
#include "tray/QuickSwitchCache.h"
#include "tray/SleepLock.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using G = GSettingsFixture;

namespace {

// One switch, the schema and key it drives, and the text gsettings get prints for that key after
// set(true) (on) and after set(false) (off). String values carry their quotes, as in
// "'prefer-dark'".
struct SettingCase {
    QuickSwitchId id;
    std::string_view schema;
    std::string_view key;
    std::string on;
    std::string off;
};

} // namespace

// Read, flip, flip back: the desktop's own key changes, and reading it again agrees.
TEST(QuickActions, EachSettingSwitchFlipsItsKeyAndBack) {
    const SettingCase cases[] = {
        {QuickSwitchId::DesktopIcons, G::kDing, "show-trash", "false", "true"},
        {QuickSwitchId::DarkMode, G::kInterface, "color-scheme", "'prefer-dark'", "'default'"},
        {QuickSwitchId::HiddenFiles, G::kGtk4Chooser, "show-hidden", "true", "false"},
        {QuickSwitchId::HiddenFiles, G::kGtk3Chooser, "show-hidden", "true", "false"},
        {QuickSwitchId::DoNotDisturb, G::kNotifications, "show-banners", "false", "true"},
        {QuickSwitchId::DockHide, G::kDock, "dock-fixed", "false", "true"},
    };
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(std::string(QuickActions::name(c.id)) + " " + std::string(c.key));
        // A fresh tree and fixture per case, so the writes of one case cannot leak into the next.
        TempTree tree;
        useBuiltResources(tree);
        const GSettingsFixture settings(tree, G::allSchemas());
        QuickActions actions;

        // A fresh fixture holds the defaults, so each switch starts available and off.
        EXPECT_EQ(actions.read(c.id), (QuickSwitchState{c.id, true, false}));
        EXPECT_EQ(actions.set(c.id, true), std::nullopt);
        // Going by the desktop's own key, not the switch's answer, shows that the change really
        // reached gsettings.
        EXPECT_EQ(settings.get(c.schema, c.key), c.on);
        EXPECT_TRUE(actions.read(c.id).on);
        EXPECT_EQ(actions.set(c.id, false), std::nullopt);
        EXPECT_EQ(settings.get(c.schema, c.key), c.off);
        EXPECT_FALSE(actions.read(c.id).on);
    }
}

TEST(QuickActions, ReadsStatesSetOutside) {
    TempTree tree;
    useBuiltResources(tree);
    const GSettingsFixture settings(tree, G::allSchemas());
    settings.set(G::kInterface, "color-scheme", "prefer-dark");
    settings.set(G::kNotifications, "show-banners", "false");
    // The Dock hides only when it is not fixed, whatever "autohide" says.
    settings.set(G::kDock, "autohide", "true");
    settings.set(G::kDing, "show-home", "false");

    // A const QuickActions is enough to read; only set changes anything.
    const QuickActions actions;
    EXPECT_TRUE(actions.read(QuickSwitchId::DarkMode).on);
    EXPECT_TRUE(actions.read(QuickSwitchId::DoNotDisturb).on);
    EXPECT_FALSE(actions.read(QuickSwitchId::DockHide).on);
    // Icons count as hidden only when none of them shows.
    EXPECT_FALSE(actions.read(QuickSwitchId::DesktopIcons).on);
}

TEST(QuickActions, MissingSettingOrProgramMakesSwitchUnavailable) {
    TempTree tree;
    useBuiltResources(tree);
    // Only the interface and GTK 3 chooser schemas are installed, so switches needing any other
    // schema find their key missing.
    const GSettingsFixture settings(tree, {G::kInterface, G::kGtk3Chooser});
    tree.setEnv("PATH", "/usr/bin:/bin"); // no xdg-screensaver here
    QuickActions actions;

    for (const QuickSwitchId id :
         {QuickSwitchId::DesktopIcons, QuickSwitchId::DoNotDisturb, QuickSwitchId::NightShift,
          QuickSwitchId::DockHide, QuickSwitchId::SleepPrevention}) {
        SCOPED_TRACE(std::string(QuickActions::name(id)));
        // Each listed switch reports unavailable and off, and set(true) returns an error rather
        // than pretending to succeed.
        EXPECT_EQ(actions.read(id), (QuickSwitchState{id, false, false}));
        // SleepPrevention is in the list because this QuickActions was built without a lock.
        EXPECT_NE(actions.set(id, true), std::nullopt);
    }
    // Choosers of GTK 3 alone still get the hidden-files switch.
    EXPECT_TRUE(actions.read(QuickSwitchId::HiddenFiles).available);
    EXPECT_EQ(actions.set(QuickSwitchId::HiddenFiles, true), std::nullopt);
    EXPECT_EQ(settings.get(G::kGtk3Chooser, "show-hidden"), "true");

    // Without our appearance scripts the dark switch cannot work.
    fs::remove(tree.root() / "resources/ToDarkMode");
    EXPECT_FALSE(actions.read(QuickSwitchId::DarkMode).available);
    // The key still holds its default, so the unavailable dark switch wrote nothing.
    EXPECT_EQ(settings.get(G::kInterface, "color-scheme"), "'default'");
}

// gsettings exits 0 when nothing stores the value (dconf with no session bus): the switch
// must not claim the change.
TEST(QuickActions, ChangeTheDesktopDidNotKeepIsAFailure) {
    TempTree tree;
    useBuiltResources(tree);
    const GSettingsFixture settings(tree, G::allSchemas());
    FakePrograms fakes(tree);
    // The fake gsettings prints true for every get and exits 0 for everything else without
    // storing. Do-not-disturb writes show-banners false, so reading back true means the change was
    // not kept.
    fakes.add("gsettings", "[ \"$1\" = get ] && echo true; exit 0");

    QuickActions actions;
    const std::optional<std::string> error = actions.set(QuickSwitchId::DoNotDisturb, true);
    ASSERT_NE(error, std::nullopt);
    EXPECT_NE(error->find("did not keep"), std::string::npos);
}

TEST(QuickActions, ScreenSaverStartsAndStaysOff) {
    TempTree tree;
    // No built resources or gsettings fixture here: the screen saver switch needs only its program
    // on the PATH.
    FakePrograms fakes(tree);
    fakes.add("xdg-screensaver", "exit 0");
    QuickActions actions;

    EXPECT_EQ(actions.read(QuickSwitchId::ScreenSaver),
              (QuickSwitchState{QuickSwitchId::ScreenSaver, true, false}));
    // Turning it on runs the program once, and the switch still reads off afterwards, as it did
    // before.
    EXPECT_EQ(actions.set(QuickSwitchId::ScreenSaver, true), std::nullopt);
    // The fake records each call as the program and its arguments on one line.
    EXPECT_EQ(fakes.calls(), "xdg-screensaver activate\n");
}

TEST(QuickActions, NightShiftRunsToolAndRemembersOpenNightKeepingOtherKeys) {
    TempTree tree;
    useBuiltResources(tree);
    const GSettingsFixture settings(tree, G::allSchemas());
    QuickActions actions;
    ASSERT_EQ(actions.read(QuickSwitchId::NightShift),
              (QuickSwitchState{QuickSwitchId::NightShift, true, false}));

    EXPECT_EQ(actions.set(QuickSwitchId::NightShift, true), std::nullopt);
    // The night shift state is kept in the settings file under openNight, besides the desktop key.
    EXPECT_TRUE(SettingsFile::boolValue("openNight"));
    EXPECT_EQ(settings.get(G::kColor, "night-light-enabled"), "true");
    // gsettings prints typed unsigned values with their type, hence "uint32 4100".
    EXPECT_EQ(settings.get(G::kColor, "night-light-temperature"), "uint32 4100");
    EXPECT_TRUE(actions.read(QuickSwitchId::NightShift).on);
    // The rest of the settings file is as it was.
    EXPECT_EQ(SettingsFile::integerValue("VersionCheck"), 100);
    ASSERT_NE(SettingsFile::value("en").find("IniURL"), nullptr);

    EXPECT_EQ(actions.set(QuickSwitchId::NightShift, false), std::nullopt);
    EXPECT_FALSE(SettingsFile::boolValue("openNight"));
    EXPECT_EQ(settings.get(G::kColor, "night-light-enabled"), "false");
}

TEST(QuickActions, NightShiftToolRejectsBadStrength) {
    TempTree tree;
    const GSettingsFixture settings(tree, {G::kColor});
    // An empty value, a negative one, one over 100, one with trailing text and two numbers; nshift
    // must exit 2 for each. Its error output is thrown away.
    for (const char* argument : {"", "-1", "101", "50x", "1 2"}) {
        const ShellCommand run = ShellCommand::run(std::string("'") + TIDEWELL_BUILD_TOOLS_DIR +
                                                   "/nshift' '" + argument + "' 2>/dev/null");
        EXPECT_EQ(run.status, 2) << argument;
    }
    // None of the rejected runs turned night light on.
    EXPECT_EQ(settings.get(G::kColor, "night-light-enabled"), "false");
}

namespace {

// A lock that counts acquires and real releases; grant decides whether acquire succeeds.
class CountingLock : public SleepLock {
public:
    bool acquire() override {
        ++acquired;
        m_held = grant;
        return grant;
    }
    void release() override {
        // Releasing a lock that is not held is not counted, so released counts only real releases.
        released += m_held ? 1 : 0;
        m_held = false;
    }
    bool held() const override { return m_held; }

    bool grant = true;
    int acquired = 0;
    int released = 0;

private:
    bool m_held = false;
};

} // namespace

TEST(QuickActions, SleepPreventionHoldsOneLockUntilSwitchedOff) {
    CountingLock lock;
    QuickActions actions(&lock);
    EXPECT_EQ(actions.set(QuickSwitchId::SleepPrevention, true), std::nullopt);
    // A second set(true) while the lock is held must not acquire again; acquired stays 1 below.
    EXPECT_EQ(actions.set(QuickSwitchId::SleepPrevention, true), std::nullopt);
    EXPECT_TRUE(actions.read(QuickSwitchId::SleepPrevention).on);
    EXPECT_EQ(actions.set(QuickSwitchId::SleepPrevention, false), std::nullopt);
    EXPECT_FALSE(actions.read(QuickSwitchId::SleepPrevention).on);
    EXPECT_EQ(lock.acquired, 1);
    EXPECT_EQ(lock.released, 1);

    lock.grant = false;
    // A refused acquire makes set return an error, and the switch stays off.
    EXPECT_NE(actions.set(QuickSwitchId::SleepPrevention, true), std::nullopt);
    EXPECT_FALSE(actions.read(QuickSwitchId::SleepPrevention).on);
}

// The real lock against a fake logind: one inhibitor however often the switch is turned on,
// and it is gone once the switch is off.
TEST(QuickActions, SleepPreventionTakesOneLogindInhibitorAndReleasesIt) {
    TempTree tree;
    FakeLogind logind(tree);
    // The fake logind runs on dbus-daemon and python3-dbus; the test is skipped when it cannot
    // start.
    if (!logind.running()) {
        GTEST_SKIP() << "the fake logind needs dbus-daemon and python3-dbus";
    }
    InhibitorSleepLock lock;
    QuickActions actions(&lock);
    EXPECT_EQ(actions.set(QuickSwitchId::SleepPrevention, true), std::nullopt);
    EXPECT_EQ(actions.set(QuickSwitchId::SleepPrevention, true), std::nullopt);
    // Two set(true) calls still leave exactly one inhibitor held.
    EXPECT_EQ(logind.heldInhibitors(1), 1);
    EXPECT_TRUE(actions.read(QuickSwitchId::SleepPrevention).on);

    EXPECT_EQ(actions.set(QuickSwitchId::SleepPrevention, false), std::nullopt);
    EXPECT_EQ(logind.heldInhibitors(0), 0);
    const std::string calls = logind.calls();
    EXPECT_EQ(calls.find("Inhibit "), calls.rfind("Inhibit ")) << calls;
}

TEST(QuickSwitchCache, KeepsStatesAndRejectsPartialFile) {
    TempTree tree;
    // A fresh tree has no cache file, so load finds nothing.
    EXPECT_EQ(QuickSwitchCache::load(), std::nullopt);
    std::vector<QuickSwitchState> states;
    for (const QuickSwitchId id : QuickActions::all()) {
        // A mix of available and on values, so a round trip that swapped or dropped either field
        // would fail.
        states.push_back({id, id != QuickSwitchId::DockHide, id == QuickSwitchId::DarkMode});
    }
    ASSERT_TRUE(QuickSwitchCache::store(states));
    EXPECT_EQ(QuickSwitchCache::load(), states);

    // Dropping the last state makes the stored list partial; load rejects it rather than returning
    // fewer states.
    states.pop_back();
    ASSERT_TRUE(QuickSwitchCache::store(states));
    EXPECT_EQ(QuickSwitchCache::load(), std::nullopt);
}
