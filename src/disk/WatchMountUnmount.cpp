/*
 * Hands each change the mount watcher reports to post, named as a mount or an unmount by the
 * change's mounted flag, on the watching thread.
 */
#include "disk/WatchMountUnmount.h"

void WatchMountUnmount::registerNotifications(const std::stop_token& stop,
                                              std::vector<MountTable::Mount> known,
                                              const Post& post) {
    MountWatcher::watch(stop, std::move(known), [&post](const MountWatcher::Change& change) {
        post(change.mounted ? TWVolumeMountNotification : TWVolumeUnmountNotification, change);
    });
}
