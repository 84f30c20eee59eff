/*
 * Watches the mount table on this thread until stopped, calling onChange for each storage mount
 * that appeared or went. poll waits on an eventfd, which the stop callback writes to, and on
 * mountinfo, whose priority event marks a changed table. After every wake or timeout the whole
 * table is read again and compared with the previous copy through report.
 */
#include "platform/disks/MountWatcher.h"

#include "platform/base/Domains.h"
#include "platform/base/UniqueFd.h"

#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// The poll timeout in milliseconds. It is the only trigger when mountinfo could not be opened.
constexpr int kRereadMs = 2000;

bool contains(const std::vector<MountTable::Mount>& table, const MountTable::Mount& mount) {
    return std::any_of(table.begin(), table.end(), [&](const MountTable::Mount& each) {
        // Identity is id plus mount point, so a file system mounted again at the same place under
        // a new id is reported as one unmount and one mount.
        return each.id == mount.id && each.mountPoint == mount.mountPoint;
    });
}

void report(const std::vector<MountTable::Mount>& before,
            const std::vector<MountTable::Mount>& after,
            const std::function<void(const MountWatcher::Change&)>& onChange) {
    // Unmounts are reported before mounts, and only for kinds that isStorage accepts.
    for (const auto& mount : before) {
        if (MountTable::isStorage(mount) && !contains(after, mount)) {
            onChange({false, mount.mountPoint, mount.source});
        }
    }
    for (const auto& mount : after) {
        if (MountTable::isStorage(mount) && !contains(before, mount)) {
            onChange({true, mount.mountPoint, mount.source});
        }
    }
}

} // namespace

void MountWatcher::watch(const std::stop_token& stop, std::vector<MountTable::Mount> known,
                         const std::function<void(const Change&)>& onChange) {
    const UniqueFd wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    const UniqueFd table(
        ::open(Domains::system("/proc/self/mountinfo").c_str(), O_RDONLY | O_CLOEXEC));
    // Writing to the eventfd makes poll return at once on stop, instead of after up to two
    // seconds.
    const std::stop_callback onStop(stop, [&wake] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake.get(), &one, sizeof one);
    });
    while (!stop.stop_requested()) {
        pollfd fds[2] = {{wake.get(), POLLIN, 0}, {table.get(), POLLPRI, 0}};
        // A table fd below zero drops it from the set, leaving only the wake fd and the timeout.
        const int ready = ::poll(fds, table.get() >= 0 ? 2 : 1, kRereadMs);
        if (stop.stop_requested()) {
            break;
        }
        if (ready > 0 && (fds[1].revents & (POLLPRI | POLLERR)) != 0) {
            // The mark stays until the file is read again from its start.
            ::lseek(table.get(), 0, SEEK_SET);
            char buffer[4096];
            while (::read(table.get(), buffer, sizeof buffer) > 0) {
            }
        }
        auto now = MountTable::read();
        report(known, now, onChange);
        known = std::move(now);
    }
}
