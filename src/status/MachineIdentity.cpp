/*
 * Reads the machine's identity once, on construction: the firmware's DMI product name, a friendly
 * name for it and whether the chassis type is a portable one. The friendly name is looked up in
 * the MachineNames.plist table first, then by a case-insensitive prefix match, else the identifier
 * itself is kept. getMinorVer and productVersion are static and read the operating system's
 * os-release fields through OsRelease on every call.
 */
#include "status/MachineIdentity.h"

#include "common/PlistValue.h"
#include "platform/base/ResourceFolder.h"
#include "status/OsRelease.h"
#include "system/SysfsText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

// Each byte goes through unsigned char, because std::tolower is undefined for negative char
// values.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> dmiEntry(const char* name) {
    return SysfsText::firstLine(SysfsText::at("/sys/class/dmi/id") / name);
}

// SMBIOS chassis types of machines that are carried around.
bool isPortableChassis(long long type) {
    constexpr std::array kPortable = {8, 9, 10, 14, 31, 32};
    return std::find(kPortable.begin(), kPortable.end(), type) != kPortable.end();
}

} // namespace

MachineIdentity::MachineIdentity() {
    setupSystemInformation();
}

void MachineIdentity::setupSystemInformation() {
    m_sysModelID = dmiEntry("product_name");
    m_sysModelName = modelNameFromID(m_sysModelID, ResourceFolder::dataFile("MachineNames.plist"));
    const auto chassis = SysfsText::number(SysfsText::at("/sys/class/dmi/id/chassis_type"));
    // A missing or unreadable chassis type counts as not portable.
    m_isPortable = chassis && isPortableChassis(*chassis);
}

std::optional<std::string>
MachineIdentity::modelNameFromID(const std::optional<std::string>& id,
                                 const std::filesystem::path& machineNames) {
    if (!id) {
        return std::nullopt;
    }
    if (const auto table = PlistValue::fromFile(machineNames)) {
        // Only a string entry is taken; an entry of another kind falls through to the prefix
        // table.
        if (const PlistValue* name = table->find(*id); name && name->isString()) {
            return *name->string();
        }
    }
    static const std::pair<const char*, const char*> kPrefixes[] = {
        {"imac", "iMac"},
        {"mac mini", "Mac mini"},
        {"macbook air", "MacBook Air"},
        {"macbook pro", "MacBook Pro"},
        {"mac pro", "Mac Pro"},
    };
    // The identifier is lowered so that "MacBook Air (M1)" becomes "macbook air (m1)" and matches
    // the "macbook air" prefix, giving "MacBook Air".
    const std::string identifier = lower(*id);
    for (const auto& [prefix, name] : kPrefixes) {
        if (identifier.starts_with(prefix)) {
            return name;
        }
    }
    // An identifier that matches no prefix is returned unchanged.
    return id;
}

std::optional<std::string> MachineIdentity::getMinorVer() {
    const auto fields = OsRelease::read();
    if (!fields) {
        return std::nullopt;
    }
    const auto pretty = fields->find("PRETTY_NAME");
    // A missing or empty PRETTY_NAME gives "Linux"; only an unreadable os-release gives nothing.
    return pretty != fields->end() && !pretty->second.empty() ? pretty->second : "Linux";
}

std::optional<std::string> MachineIdentity::productVersion() {
    const auto fields = OsRelease::read();
    if (!fields) {
        return std::nullopt;
    }
    // VERSION_ID is tried first; an empty value counts as missing and falls through to VERSION.
    for (const char* key : {"VERSION_ID", "VERSION"}) {
        if (const auto found = fields->find(key);
            found != fields->end() && !found->second.empty()) {
            return found->second;
        }
    }
    return std::nullopt;
}
