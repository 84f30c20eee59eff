#pragma once

#include <optional>

// The Bluetooth radio's power from the kernel's radio switches (/sys/class/rfkill, below the
// system root).
class BluetoothRadio {
public:
    // On when some Bluetooth radio is blocked neither by software nor by a hardware switch;
    // nothing when the machine has no Bluetooth radio.
    static std::optional<bool> powered();
};
