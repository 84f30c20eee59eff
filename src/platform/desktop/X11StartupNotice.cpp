/*
 * Builds and sends the X11 startup-notification "remove" message for a launch id. sendRemove first
 * checks the connection and the id with isStartupId, then interns the two message atoms. It
 * creates a short-lived input-only window to name as the sender and sends each 20-byte piece from
 * removeChunks to the first screen's root window as a client message. The first piece carries the
 * BEGIN atom and each later piece the continuation atom, and the connection is flushed at the end.
 */
#include "platform/desktop/X11StartupNotice.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr std::size_t kMaxIdLength = 255;

// Interns with only_if_exists set to 0, so the atom is created when missing. A failed request
// gives no reply and maps to XCB_ATOM_NONE, which sendRemove treats as failure. xcb allocates
// replies with malloc, hence std::free.
xcb_atom_t atomNamed(xcb_connection_t* connection, std::string_view name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace

bool X11StartupNotice::isStartupId(std::string_view id) {
    // Bytes from 0x7f up fail either c > ' ' (where char is signed) or c < 0x7f, so only printable
    // ASCII without space passes.
    return !id.empty() && id.size() <= kMaxIdLength &&
           std::all_of(id.begin(), id.end(),
                       [](char c) { return c > ' ' && c < 0x7f && c != '"' && c != '\\'; });
}

std::vector<X11StartupNotice::Chunk> X11StartupNotice::removeChunks(std::string_view id) {
    std::string message = "remove: ID=";
    message += id;
    // The zero is part of the message. With a 9-byte id, "remove: ID=" (11) plus 9 is 20 bytes,
    // and the zero needs a second chunk of its own.
    message += '\0';
    std::vector<Chunk> chunks;
    // Chunk{} is zero-filled, so the last chunk is padded with zeros past the message's end.
    for (std::size_t at = 0; at < message.size(); at += Chunk{}.size()) {
        Chunk chunk{};
        const std::size_t length = std::min(chunk.size(), message.size() - at);
        std::memcpy(chunk.data(), message.data() + at, length);
        chunks.push_back(chunk);
    }
    return chunks;
}

bool X11StartupNotice::sendRemove(xcb_connection_t* connection, std::string_view id) {
    if (connection == nullptr || xcb_connection_has_error(connection) != 0 || !isStartupId(id)) {
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t begin = atomNamed(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = atomNamed(connection, "_NET_STARTUP_INFO");
    if (screen == nullptr || begin == XCB_ATOM_NONE || more == XCB_ATOM_NONE) {
        return false;
    }
    // The messages name a window of the sender's own, which lives as long as the sending.
    const xcb_window_t sender = xcb_generate_id(connection);
    // The window is 1x1, off screen and input-only; it exists only between the sends and is
    // destroyed before the flush.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, screen->root, -100, -100, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const std::vector<Chunk> chunks = removeChunks(id);
    for (std::size_t index = 0; index < chunks.size(); ++index) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        // The receiver joins the pieces in sending order: BEGIN starts a message and each
        // _NET_STARTUP_INFO piece continues it.
        event.type = index == 0 ? begin : more;
        std::memcpy(event.data.data8, chunks[index].data(), chunks[index].size());
        // With propagate 0 and the property-change mask, the event reaches the clients that select
        // property changes on the root window.
        xcb_send_event(connection, 0, screen->root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_destroy_window(connection, sender);
    // Only the flush result is reported; the individual requests are not checked, so false means
    // the connection broke while writing.
    return xcb_flush(connection) > 0;
}
