#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <systemd/sd-bus.h>

// Owners for sd-bus handles, shared by the adapters that talk to system services.
namespace SdBus {

struct BusDeleter {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;

struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

// sd-bus answers negative errno values.
inline std::string errnoText(int error) {
    return std::strerror(error < 0 ? -error : error);
}

} // namespace SdBus
