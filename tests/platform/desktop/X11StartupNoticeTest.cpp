/*
 * Tests X11StartupNotice's id check, its splitting of the remove message, and an end-to-end send
 * to a throwaway Xvfb server. XServer spawns Xvfb with -displayfd and learns the display from a
 * pipe. connectTo opens XCB connections that disconnect when they are destroyed.
 * readStartupMessage polls one connection for client messages and joins their 20-byte pieces until
 * a shorter piece shows the ending zero. The end-to-end test selects events on the root window
 * with one connection, sends from a second connection, and compares the joined text.
 */
#include "platform/desktop/X11StartupNotice.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

// A throwaway X server; it tells its display number through a pipe once it listens.
class XServer {
public:
    XServer() {
        int fds[2];
        if (::pipe(fds) != 0) {
            return;
        }
        // Xvfb writes the display number to this descriptor once it is listening, so the read end
        // below also serves as a readiness signal.
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",    "-displayfd", fd.c_str(), "-nolisten", "tcp",
                              "-screen", "0",          "64x64x24", nullptr};
        // On spawn failure m_pid goes back to 0. That skips the wait below and keeps the
        // destructor from killing anything.
        if (::posix_spawnp(&m_pid, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) !=
            0) {
            m_pid = 0;
        }
        ::close(fds[1]);
        // The parent's write end is already closed, so if Xvfb dies without writing, the read sees
        // end of file and fails. The wait is capped at ten seconds.
        pollfd wait{fds[0], POLLIN, 0};
        // The read stops one byte short of the buffer, so the text stays zero-terminated for
        // strcspn.
        char number[16] = {};
        if (m_pid != 0 && ::poll(&wait, 1, 10'000) == 1 &&
            ::read(fds[0], number, sizeof number - 1) > 0) {
            // Only the text before the newline is kept, so "1\n" becomes ":1". An empty display
            // tells the test that Xvfb did not come up.
            m_display = ":" + std::string(number, std::strcspn(number, "\n"));
        }
        ::close(fds[0]);
    }
    // waitpid after SIGTERM reaps the child, so no zombie is left.
    ~XServer() {
        if (m_pid != 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

using Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

Connection connectTo(const std::string& display) {
    return {xcb_connect(display.c_str(), nullptr), &xcb_disconnect};
}

// Blocks for the server's reply and returns an empty string if the request fails.
std::string atomName(xcb_connection_t* connection, xcb_atom_t atom) {
    const std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&std::free)> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr),
        &std::free);
    return reply ? std::string(xcb_get_atom_name_name(reply.get()),
                               static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())))
                 : std::string();
}

// Collects the startup messages a desktop would read from the root window, up to the zero
// that ends one.
std::string readStartupMessage(xcb_connection_t* connection) {
    std::string message;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(
            xcb_poll_for_event(connection), &std::free);
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // The top bit of response_type marks events sent by another client, as these are, so it is
        // masked off before the comparison.
        if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) {
            continue;
        }
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
        const std::string type = atomName(connection, client->type);
        // The first piece must arrive as _NET_STARTUP_INFO_BEGIN and every later one as
        // _NET_STARTUP_INFO.
        EXPECT_EQ(type, message.empty() ? "_NET_STARTUP_INFO_BEGIN" : "_NET_STARTUP_INFO");
        const char* bytes = reinterpret_cast<const char*>(client->data.data8);
        // Each client message carries 20 data bytes. A piece shorter than that holds the zero, so
        // the message ends there.
        const std::size_t length = strnlen(bytes, 20);
        message.append(bytes, length);
        if (length < 20) {
            return message;
        }
    }
    // If the deadline runs out, a marker is appended so the comparison shows that the end never
    // arrived.
    return message + " (no end)";
}

} // namespace

TEST(X11StartupNotice, TakesOnlyIdsThatNeedNoQuoting) {
    const struct {
        std::string id;
        bool taken;
    } cases[] = {
        {"launcher-1234-host-tidewell-1_TIME5678", true},
        {"", false},
        {"two words", false},
        {"quote\"d", false},
        {"back\\slash", false},
        {"line\nbreak", false},
        {std::string(255, 'a'), true},
        {std::string(256, 'a'), false},
    };
    // 255 characters are accepted and 256 are not. The empty id and any id with a blank, quote,
    // backslash or newline are refused.
    for (const auto& c : cases) {
        EXPECT_EQ(X11StartupNotice::isStartupId(c.id), c.taken) << c.id;
    }
    // sendRemove refuses a null connection instead of sending.
    EXPECT_FALSE(X11StartupNotice::sendRemove(nullptr, "id"));
}

TEST(X11StartupNotice, TheRemoveMessageGoesInTwentyBytePiecesEndedByAZero) {
    // "remove: ID=" is 11 bytes and the id 9 more, which fills exactly 20, so the zero needs a
    // second piece of its own.
    const auto chunks = X11StartupNotice::removeChunks("abcdefghi");
    ASSERT_EQ(chunks.size(), 2u); // "remove: ID=abcdefghi" is 20 bytes, then the zero
    EXPECT_EQ(std::string(chunks[0].data(), 20), "remove: ID=abcdefghi");
    EXPECT_EQ(chunks[1][0], '\0');
}

TEST(X11StartupNotice, ADesktopOnTheRootWindowReadsTheRemoveMessage) {
    const XServer server;
    if (server.display().empty()) {
        GTEST_SKIP() << "Xvfb could not be started";
    }
    // The desktop connection listens and the running connection sends, so the message arrives as
    // it would from another client.
    const Connection desktop = connectTo(server.display());
    const Connection running = connectTo(server.display());
    ASSERT_EQ(xcb_connection_has_error(desktop.get()), 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(desktop.get())).data->root;
    // Only property-change events are selected on the root, and the test expects the startup
    // message to reach a client that selected just that mask.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(desktop.get(), root, XCB_CW_EVENT_MASK, &mask);
    // A round trip, so the server has the mask before anything is sent.
    std::free(
        xcb_get_input_focus_reply(desktop.get(), xcb_get_input_focus(desktop.get()), nullptr));

    const std::string id = "launcher-4242-host-tidewell-7_TIME123456";
    ASSERT_TRUE(X11StartupNotice::sendRemove(running.get(), id));
    EXPECT_EQ(readStartupMessage(desktop.get()), "remove: ID=" + id);
}
