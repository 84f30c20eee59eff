/*
 * Reads a per-language address from the settings file and falls back to the English entry.
 */
#include "common/MakerLinks.h"

#include "common/SettingsFile.h"
#include "platform/base/PlatformServices.h"

namespace {

// Null when the table is absent or lacks the key, or when the value is not a string or is an empty
// string.
const std::string* nonEmptyString(const PlistValue* table, const std::string& key) {
    const PlistValue* value = table != nullptr ? table->find(key) : nullptr;
    const std::string* text = value != nullptr ? value->string() : nullptr;
    return text != nullptr && !text->empty() ? text : nullptr;
}

} // namespace

std::optional<std::string> MakerLinks::GetUrl(const std::string& key) {
    // The settings file is read again on every call.
    const PlistValue settings = SettingsFile::load();
    const std::string language = PlatformServices::current().firstLanguage();
    const std::string* address = nonEmptyString(settings.find(language), key);
    if (address == nullptr) {
        address = nonEmptyString(settings.find("en"), key);
    }
    return address != nullptr ? std::optional(*address) : std::nullopt;
}
