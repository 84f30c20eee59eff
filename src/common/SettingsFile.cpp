/*
 * Reads and writes the settings dictionary at the path the platform services give. Each call goes
 * back to the file: value loads the whole dictionary for one key, and setValue loads it, changes
 * one key and writes the whole dictionary back.
 */
#include "common/SettingsFile.h"

#include "platform/base/PlatformServices.h"

std::filesystem::path SettingsFile::path() {
    return PlatformServices::current().settingsFile();
}

PlistValue SettingsFile::load() {
    auto settings = PlistValue::fromFile(path());
    // A file that reads as something other than a dictionary counts as an empty one.
    return settings && settings->isDict() ? *settings : PlistValue::dict();
}

PlistValue SettingsFile::value(std::string_view key) {
    const PlistValue settings = load();
    const PlistValue* found = settings.find(key);
    return found != nullptr ? *found : PlistValue();
}

bool SettingsFile::boolValue(std::string_view key) {
    return value(key).toBool();
}

std::int64_t SettingsFile::integerValue(std::string_view key) {
    return value(key).toInteger();
}

bool SettingsFile::setValue(std::string_view key, PlistValue value) {
    PlistValue settings = load();
    settings.set(key, std::move(value));
    return settings.writeXml(path());
}
