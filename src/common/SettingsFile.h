#pragma once

#include "common/PlistValue.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

// The application's settings, kept in StringMessage.plist in the resource folder. Never
// cached: every read loads the whole file, every write loads it, changes one key and writes
// it back, so the file's other keys stay as they were. A missing file reads as one without
// keys. Any thread may read; writes come from the main thread.
class SettingsFile {
public:
    static std::filesystem::path path();

    // The whole settings dictionary (empty when the file is missing or unreadable).
    static PlistValue load();

    // A key's value, or null; booleans and integers read as false and 0 when absent.
    static PlistValue value(std::string_view key);
    static bool boolValue(std::string_view key);
    static std::int64_t integerValue(std::string_view key);

    // Loads, sets one key, writes back. False when the file could not be written (an
    // installed copy is usually read-only); callers then simply do not remember the value.
    static bool setValue(std::string_view key, PlistValue value);
};
