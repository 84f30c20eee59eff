#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

// The X11 startup-notification message that ends a launch's feedback (the busy pointer, the
// spinning task-bar entry). A later launch hands its id (DESKTOP_STARTUP_ID) to the running
// instance and exits without a window, so the running instance, which raises its own window
// for it, also says that this launch has finished.
class X11StartupNotice {
public:
    using Chunk = std::array<char, 20>;

    // An id as launchers make them: printable ASCII without spaces, quotes or backslashes (so
    // the message needs no quoting), at most 255 bytes.
    static bool isStartupId(std::string_view id);
    // "remove: ID=<id>" with its terminating zero, in the 20-byte pieces the protocol sends
    // one client message each.
    static std::vector<Chunk> removeChunks(std::string_view id);
    // Sends the remove message for id to the root window of connection's first screen. False
    // when id is no startup id or the connection has failed.
    static bool sendRemove(xcb_connection_t* connection, std::string_view id);
};
