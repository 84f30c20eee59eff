#pragma once

#include "platform/DesktopEntry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Reads desktop entry files (Desktop Entry Specification 1.5): the [Desktop Entry] group,
// escapes in values, and localised keys chosen for the user's messages locale.
class DesktopEntryReader {
public:
    // Nothing when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const std::filesystem::path& file);
    static std::optional<DesktopEntry> parse(std::string_view text, std::string_view locale);
    // The messages locale: LC_ALL, LC_MESSAGES, then LANG ("C" when none is set).
    static std::string messagesLocale();
    // How well a key's locale suits the user's (higher is better), -1 when it does not.
    static int localeRank(std::string_view keyLocale, std::string_view locale);
};
