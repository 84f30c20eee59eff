#pragma once

#include <cerrno>
#include <cstdint>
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

enum class Which { System, Session };

// The answer of one method call: the reply, or why there is none. absent is set when the bus
// or the service is not there at all, so callers can try another service.
struct Reply {
    Message message;
    std::string error;
    bool absent = false;
    bool timedOut = false;

    bool ok() const { return message != nullptr; }
};

// Opens a bus whose every call gives up after timeout (microseconds); null when it cannot.
inline Bus open(Which which, std::uint64_t timeout) {
    sd_bus* raw = nullptr;
    const int result = which == Which::System ? sd_bus_open_system(&raw) : sd_bus_open_user(&raw);
    if (result < 0) {
        return nullptr;
    }
    sd_bus_set_method_call_timeout(raw, timeout);
    return Bus(raw);
}

// Calls one method; append writes its arguments (answers a negative errno on failure).
template <typename Append>
Reply call(sd_bus* bus, const char* service, const char* path, const char* interface,
           const char* method, Append append) {
    Reply reply;
    if (bus == nullptr) {
        reply.error = "the message bus is not running";
        reply.absent = true;
        return reply;
    }
    sd_bus_message* raw = nullptr;
    int result = sd_bus_message_new_method_call(bus, &raw, service, path, interface, method);
    Message request(raw);
    if (result >= 0) {
        result = append(request.get());
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* answer = nullptr;
    if (result >= 0) {
        result = sd_bus_call(bus, request.get(), 0, &error, &answer);
    }
    if (result >= 0) {
        reply.message.reset(answer);
    } else {
        reply.error = error.message != nullptr ? error.message : errnoText(result);
        reply.absent = sd_bus_error_has_name(&error, "org.freedesktop.DBus.Error.ServiceUnknown") ||
                       sd_bus_error_has_name(&error, "org.freedesktop.DBus.Error.NameHasNoOwner") ||
                       result == -ENOENT || result == -ECONNREFUSED;
        reply.timedOut = result == -ETIMEDOUT;
        sd_bus_message_unref(answer);
    }
    sd_bus_error_free(&error);
    return reply;
}

} // namespace SdBus
