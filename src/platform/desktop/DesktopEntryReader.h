#pragma once

#include "platform/desktop/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads desktop entry files (Desktop Entry Specification 1.5): the [Desktop Entry] group,
// escapes in values, and localised keys chosen for the user's messages locale.
class DesktopEntryReader {
public:
    // Nothing when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file);
    static std::optional<DesktopEntry> parse(std::string_view text, std::string_view locale);
    // The messages locale: LC_ALL, LC_MESSAGES, then LANG ("C" when none is set).
    static std::string messagesLocale();
    // The arguments of an Exec value: quoting and its escapes undone, field codes (%f, %U, ...)
    // left out, %% made %.
    static std::vector<std::string> execArguments(std::string_view exec);
    // The same without a leading "env NAME=value ...", which only runs the program after it.
    static std::vector<std::string> programArguments(std::string_view exec);
    // One argument written for an Exec value (quoted when it needs it).
    static std::string execArgument(std::string_view argument);
    // The desktops of the session, from the colon-separated XDG_CURRENT_DESKTOP.
    static std::vector<std::string> currentDesktops();
    // How well a key's locale suits the user's (higher is better), -1 when it does not.
    static int localeRank(std::string_view keyLocale, std::string_view locale);
};
