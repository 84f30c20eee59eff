#include "platform/desktop/AutostartWatch.h"

#include "platform/desktop/AutostartFolder.h"

#include <array>
#include <sys/inotify.h>

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kEntryEvents = IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                       IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF;

} // namespace

AutostartWatch::AutostartWatch() : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    arm();
}

void AutostartWatch::arm() {
    if (!m_fd.valid()) {
        return;
    }
    // Adding a watched folder again answers its old watch, so arming twice costs nothing.
    for (const auto& folder : AutostartFolder::systemFolders()) {
        ::inotify_add_watch(m_fd.get(), folder.c_str(), kEntryEvents);
    }
    fs::path user = AutostartFolder::userFolder();
    std::string awaited;
    std::error_code error;
    // Until the user's folder exists, the nearest existing folder above it tells of it.
    while (!fs::is_directory(user, error) && user.has_relative_path()) {
        awaited = user.filename().string();
        user = user.parent_path();
    }
    const int watch = ::inotify_add_watch(m_fd.get(), user.c_str(), kEntryEvents);
    if (m_ancestorWatch >= 0 && m_ancestorWatch != watch) {
        ::inotify_rm_watch(m_fd.get(), m_ancestorWatch);
    }
    m_ancestorWatch = awaited.empty() ? -1 : watch;
    m_awaitedName = awaited;
}

bool AutostartWatch::changed() {
    alignas(inotify_event) std::array<char, 8192> buffer{};
    bool any = false;
    while (m_fd.valid()) {
        const ssize_t got = ::read(m_fd.get(), buffer.data(), buffer.size());
        if (got <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
            // In the folder above, only the awaited folder's arrival counts.
            any = any || ((event->mask & IN_IGNORED) == 0 &&
                          (event->wd != m_ancestorWatch ||
                           (event->len > 0 && m_awaitedName == event->name)));
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    if (any) {
        // A folder may have come or gone; watching anew costs little.
        arm();
    }
    return any;
}
