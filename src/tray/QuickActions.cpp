/*
 * Reads and changes the eight quick switches by running fixed shell commands through bash and
 * comparing their output with known text. Four switches are rows of GSettings read, on and off
 * commands. Dark mode, the screen saver, sleep prevention and night shift have their own branches
 * in read and set. set first calls read to refuse a switch that is not available, then runs the
 * change. For dark mode and the table switches it reads the state again, so a command that exits 0
 * without storing anything still counts as a failure. The enum, kAll and kNames must list the ids
 * in the same order, because names and ids are found by index.
 */
#include "tray/QuickActions.h"

#include "common/Log.h"
#include "common/SettingsFile.h"
#include "platform/base/ChildProcess.h"
#include "platform/base/ResourceFolder.h"
#include "tray/SleepLock.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace {

// A switch kept in GSettings: a read command whose output (trimmed) equals onText when the
// switch is on, and the commands that turn it on and off. The read fails when the schema
// or key is not installed, which makes the switch unavailable.
struct SettingSwitch {
    QuickSwitchId id;
    // Gets joined with && succeed only if every get succeeds, so one missing key makes the whole
    // switch unavailable.
    const char* read;
    // Compared after trailing newlines and spaces are trimmed. Inner newlines stay, so a read of
    // three keys must print exactly the three lines given here.
    const char* onText;
    const char* turnOn;
    const char* turnOff;
};

// Desktop icons hidden = the desktop-icons extension shows neither home, trash nor volumes.
// Hidden files: GTK 4 choosers (and Files 43+) read the gtk4 key, older ones the GTK 3 key;
// both are set so every chooser agrees.
constexpr std::array<SettingSwitch, 4> kSettingSwitches{{
    {QuickSwitchId::DesktopIcons,
     "gsettings get org.gnome.shell.extensions.ding show-home && "
     "gsettings get org.gnome.shell.extensions.ding show-trash && "
     "gsettings get org.gnome.shell.extensions.ding show-volumes",
     "false\nfalse\nfalse",
     "gsettings set org.gnome.shell.extensions.ding show-home false && "
     "gsettings set org.gnome.shell.extensions.ding show-trash false && "
     "gsettings set org.gnome.shell.extensions.ding show-volumes false",
     "gsettings set org.gnome.shell.extensions.ding show-home true && "
     "gsettings set org.gnome.shell.extensions.ding show-trash true && "
     "gsettings set org.gnome.shell.extensions.ding show-volumes true"},
    {QuickSwitchId::HiddenFiles,
     "gsettings get org.gtk.gtk4.Settings.FileChooser show-hidden 2>/dev/null || "
     "gsettings get org.gtk.Settings.FileChooser show-hidden",
     "true",
     "gsettings set org.gtk.gtk4.Settings.FileChooser show-hidden true 2>/dev/null; "
     "gsettings set org.gtk.Settings.FileChooser show-hidden true 2>/dev/null; true",
     "gsettings set org.gtk.gtk4.Settings.FileChooser show-hidden false 2>/dev/null; "
     "gsettings set org.gtk.Settings.FileChooser show-hidden false 2>/dev/null; true"},
    {QuickSwitchId::DoNotDisturb, "gsettings get org.gnome.desktop.notifications show-banners",
     "false", "gsettings set org.gnome.desktop.notifications show-banners false",
     "gsettings set org.gnome.desktop.notifications show-banners true"},
    // The Dock hides only when it is not fixed.
    {QuickSwitchId::DockHide,
     "gsettings get org.gnome.shell.extensions.dash-to-dock dock-fixed && "
     "gsettings get org.gnome.shell.extensions.dash-to-dock autohide",
     "false\ntrue",
     "gsettings set org.gnome.shell.extensions.dash-to-dock dock-fixed false && "
     "gsettings set org.gnome.shell.extensions.dash-to-dock autohide true",
     "gsettings set org.gnome.shell.extensions.dash-to-dock dock-fixed true"},
}};

// gsettings prints string values in single quotes, which is why read compares the output with the
// quoted 'prefer-dark'.
constexpr const char* kColorSchemeRead = "gsettings get org.gnome.desktop.interface color-scheme";
constexpr const char* kNightLightRead =
    "gsettings get org.gnome.settings-daemon.plugins.color night-light-enabled";
// Exits non-zero when the program is not on PATH, which marks the screen saver unavailable.
constexpr const char* kScreenSaverFind = "command -v xdg-screensaver";
constexpr const char* kScreenSaverStart = "xdg-screensaver activate";

// This is the panel order. Its positions must match the enum values, because fromName turns an
// index in kNames into the id at the same index of kAll.
constexpr std::array<QuickSwitchId, 8> kAll{
    QuickSwitchId::DesktopIcons, QuickSwitchId::DarkMode,        QuickSwitchId::HiddenFiles,
    QuickSwitchId::ScreenSaver,  QuickSwitchId::SleepPrevention, QuickSwitchId::DoNotDisturb,
    QuickSwitchId::NightShift,   QuickSwitchId::DockHide};
constexpr std::array<std::string_view, 8> kNames{"desktop-icons", "dark-mode",     "hidden-files",
                                                 "screen-saver",  "prevent-sleep", "do-not-disturb",
                                                 "night-shift",   "dock-autohide"};

// Runs the text as a bash script. The result's exit status, out and err are what read and failure
// use below.
ChildProcess::Result bash(const char* command) {
    return ChildProcess::run({"/bin/bash", "-c", command});
}

// Strips only trailing newlines and spaces. Three lines of output ending in a newline lose only
// that last newline, so they can still match a multi-line onText.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Null for the four switches that have their own code, which is how read chooses between the table
// and the switch statement.
const SettingSwitch* settingSwitch(QuickSwitchId id) {
    const auto found = std::find_if(kSettingSwitches.begin(), kSettingSwitches.end(),
                                    [id](const SettingSwitch& row) { return row.id == id; });
    return found != kSettingSwitches.end() ? &*found : nullptr;
}

// The appearance scripts and the night-shift tool are ours; a copy without them cannot
// switch those settings.
std::filesystem::path darkScript(bool dark) {
    return ResourceFolder::dataFile(dark ? "ToDarkMode" : "ToNotDarkMode");
}

// The error_code overload keeps an unreadable path from throwing; any error counts as absent.
bool present(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// Logs the command's stderr and returns the short message shown to the user. For example, the
// label "dark-mode" gives "Could not change dark-mode.".
std::string failure(const ChildProcess::Result& run, std::string_view what) {
    Log::write("%s: %s", std::string(what).c_str(), run.err.c_str());
    return std::string("Could not change ") + std::string(what) + ".";
}

} // namespace

std::span<const QuickSwitchId> QuickActions::all() {
    return kAll;
}

// Indexes kNames by the enum's numeric value; at() throws for a value outside the eight.
std::string_view QuickActions::name(QuickSwitchId id) {
    return kNames.at(static_cast<std::size_t>(id));
}

// The reverse of name: "night-shift" is at index 6 of kNames, so kAll[6], NightShift, is returned.
// An unknown name gives nothing.
std::optional<QuickSwitchId> QuickActions::fromName(std::string_view name) {
    const auto found = std::find(kNames.begin(), kNames.end(), name);
    if (found == kNames.end()) {
        return std::nullopt;
    }
    return kAll.at(static_cast<std::size_t>(found - kNames.begin()));
}

QuickSwitchState QuickActions::read(QuickSwitchId id) const {
    // Starts unavailable and off, which is also what an id without a branch returns.
    QuickSwitchState state{id, false, false};
    if (const SettingSwitch* row = settingSwitch(id)) {
        const ChildProcess::Result run = bash(row->read);
        state.available = run.succeeded();
        // Counts as on only when the read succeeded and the whole trimmed output equals onText.
        // DockHide with dock-fixed true prints true on its first line, so it reads as off whatever
        // autohide holds.
        state.on = state.available && trimmed(run.out) == row->onText;
        return state;
    }
    switch (id) {
    case QuickSwitchId::DarkMode: {
        const ChildProcess::Result run = bash(kColorSchemeRead);
        // Both scripts must exist, since set runs one or the other.
        state.available =
            run.succeeded() && present(darkScript(true)) && present(darkScript(false));
        // This depends only on the read, so dark mode can be on while unavailable; the view then
        // shows it unchecked.
        state.on = run.succeeded() && trimmed(run.out) == "'prefer-dark'";
        break;
    }
    case QuickSwitchId::ScreenSaver:
        // An action, always shown off.
        state.available = bash(kScreenSaverFind).succeeded();
        break;
    case QuickSwitchId::SleepPrevention:
        // Availability follows only from whether a lock was passed to the constructor.
        state.available = m_sleepLock != nullptr;
        state.on = state.available && m_sleepLock->held();
        break;
    case QuickSwitchId::NightShift:
        state.available =
            bash(kNightLightRead).succeeded() && present(ResourceFolder::tool("nshift"));
        // The on state comes from the saved flag, not from the desktop, so it reflects the last
        // nshift run that setNightShift recorded.
        state.on = SettingsFile::boolValue("openNight");
        break;
    default:
        break;
    }
    return state;
}

std::vector<QuickSwitchState> QuickActions::readAll() const {
    std::vector<QuickSwitchState> states;
    states.reserve(std::size(kAll));
    for (const QuickSwitchId id : kAll) {
        states.push_back(read(id));
    }
    return states;
}

std::optional<std::string> QuickActions::set(QuickSwitchId id, bool on) {
    const std::string label(name(id));
    // Reading first turns a missing key or program into a message instead of a failed command.
    if (!read(id).available) {
        return label + " is not available on this desktop.";
    }
    switch (id) {
    // An action, not a setting: "off" does nothing, and success returns early, so no read-back
    // follows.
    case QuickSwitchId::ScreenSaver: {
        if (!on) {
            return std::nullopt;
        }
        const ChildProcess::Result run = bash(kScreenSaverStart);
        return run.succeeded() ? std::nullopt : std::optional(failure(run, label));
    }
    case QuickSwitchId::SleepPrevention:
        // Both return at once and skip the read-back below; their state is the lock itself or the
        // saved flag.
        return setSleepPrevention(on);
    case QuickSwitchId::NightShift:
        return setNightShift(on);
    case QuickSwitchId::DarkMode: {
        // The script path is run as a bash file, not passed with -c.
        const ChildProcess::Result run = ChildProcess::run({"/bin/bash", darkScript(on).string()});
        if (!run.succeeded()) {
            return failure(run, label);
        }
        break;
    }
    // Only the four table switches reach this case, since every other id has its own case, so row
    // is found.
    default: {
        const SettingSwitch* row = settingSwitch(id);
        const ChildProcess::Result run = bash(on ? row->turnOn : row->turnOff);
        if (!run.succeeded()) {
            return failure(run, label);
        }
        break;
    }
    }
    // gsettings exits 0 even when nothing could store the value (dconf without a bus).
    if (read(id).on != on) {
        return "Could not change " + label + ": the desktop did not keep the setting.";
    }
    return std::nullopt;
}

std::optional<std::string> QuickActions::setNightShift(bool on) {
    // Passes 50 to turn night shift on and 0 to turn it off.
    const ChildProcess::Result run =
        ChildProcess::run({ResourceFolder::tool("nshift").string(), on ? "50" : "0"});
    if (!run.succeeded()) {
        return failure(run, "night-shift");
    }
    // The flag stays as it was when the settings file cannot be written: the state then
    // reads as before, which is what the panel shows after a failed click too.
    if (!SettingsFile::setValue("openNight", on)) {
        return std::string("Night Shift changed, but the settings file could not be written.");
    }
    return std::nullopt;
}

std::optional<std::string> QuickActions::setSleepPrevention(bool on) {
    // Releasing is never reported as a failure.
    if (!on) {
        m_sleepLock->release();
        return std::nullopt;
    }
    // A lock already held counts as success, so a second "on" neither acquires again nor fails.
    if (m_sleepLock->held() || m_sleepLock->acquire()) {
        Log::write("prevent sleep!");
        return std::nullopt;
    }
    return std::string("The system did not allow Tidewell to keep the machine awake.");
}
