#pragma once

#include "platform/disks/MountWatcher.h"

#include <functional>
#include <stop_token>
#include <string>

inline constexpr const char* TWVolumeMountNotification = "TWVolumeMount";
inline constexpr const char* TWVolumeUnmountNotification = "TWVolumeUnmount";

// Reposts each mount and unmount of a file system under the names above.
class WatchMountUnmount {
public:
    using Post = std::function<void(const std::string& name, const MountWatcher::Change& change)>;

    // Blocks until stop is requested, calling post on this thread for each change since known.
    // Run it on a job thread; the owner hands the posts on to its own thread.
    static void registerNotifications(const std::stop_token& stop,
                                      std::vector<MountTable::Mount> known, const Post& post);
};
