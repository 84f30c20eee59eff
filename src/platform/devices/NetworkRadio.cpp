/*
 * Reads NetworkManager's WirelessEnabled property over a fresh system-bus connection with a
 * caller-set timeout, and names the nmcli command that switches Wi-Fi on or off.
 */
#include "platform/devices/NetworkRadio.h"

#include "platform/base/SdBus.h"

std::optional<bool> NetworkRadio::wirelessEnabled(std::chrono::milliseconds timeout) {
    sd_bus* raw = nullptr;
    if (sd_bus_open_system(&raw) < 0) {
        return std::nullopt;
    }
    const SdBus::Bus bus(raw);
    // sd-bus takes the timeout in microseconds; for example, 500 ms becomes 500000.
    sd_bus_set_method_call_timeout(
        bus.get(), static_cast<std::uint64_t>(
                       std::chrono::duration_cast<std::chrono::microseconds>(timeout).count()));
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int enabled = 0;
    const int result = sd_bus_get_property_trivial(
        bus.get(), "org.freedesktop.NetworkManager", "/org/freedesktop/NetworkManager",
        "org.freedesktop.NetworkManager", "WirelessEnabled", &error, 'b', &enabled);
    // The error is freed before the result is checked, so both paths release it. Any failure,
    // including a missing NetworkManager or a timeout, reads as nothing.
    sd_bus_error_free(&error);
    if (result < 0) {
        return std::nullopt;
    }
    return enabled != 0;
}

std::string NetworkRadio::switchCommand(bool on) {
    return on ? "nmcli radio wifi on" : "nmcli radio wifi off";
}
