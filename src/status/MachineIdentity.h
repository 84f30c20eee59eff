#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The machine's identity from the firmware's DMI table, read once when created. Machines
// without DMI (virtual machines, many ARM boards) have neither identifier nor name.
class MachineIdentity {
public:
    MachineIdentity();

    // The product name the firmware gives; nothing without DMI.
    const std::optional<std::string>& sysModelID() const { return m_sysModelID; }
    // The friendly name from MachineNames.plist or the prefix table, else the identifier.
    const std::optional<std::string>& sysModelName() const { return m_sysModelName; }
    // Whether the chassis is one that is carried (laptop, notebook, convertible, ...).
    bool isPortable() const { return m_isPortable; }

    // Looks an identifier up in the given table, then in the prefix table.
    static std::optional<std::string> modelNameFromID(const std::optional<std::string>& id,
                                                      const std::filesystem::path& machineNames);
    // The release's PRETTY_NAME ("Linux" when the file has none); nothing without os-release.
    static std::optional<std::string> getMinorVer();
    // VERSION_ID, else VERSION; nothing when neither is known.
    static std::optional<std::string> productVersion();

private:
    void setupSystemInformation();

    std::optional<std::string> m_sysModelID;
    std::optional<std::string> m_sysModelName;
    bool m_isPortable = false;
};
