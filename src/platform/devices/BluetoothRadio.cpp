/*
 * Scans the kernel's rfkill switches in sorted order and reports whether any Bluetooth switch is
 * unblocked.
 */
#include "platform/devices/BluetoothRadio.h"

#include "platform/base/Domains.h"
#include "platform/base/SortedEntries.h"

#include <fstream>
#include <string>

namespace {

// A missing or unreadable file yields an empty word, which matches neither "bluetooth" nor "0".
std::string firstWord(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string word;
    file >> word;
    return word;
}

} // namespace

std::optional<bool> BluetoothRadio::powered() {
    std::optional<bool> powered;
    for (const auto& entry : sortedEntries(Domains::system("/sys/class/rfkill"))) {
        const auto& folder = entry.path();
        if (firstWord(folder / "type") != "bluetooth") {
            continue;
        }
        const bool on = firstWord(folder / "soft") == "0" && firstWord(folder / "hard") == "0";
        // The first Bluetooth switch turns nothing into a value, and later ones are ORed in. For
        // example, blocked then unblocked gives true.
        powered = powered.value_or(false) || on;
    }
    return powered;
}
