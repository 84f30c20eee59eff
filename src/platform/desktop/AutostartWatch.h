#pragma once

#include "platform/base/UniqueFd.h"

#include <filesystem>
#include <string>

// Tells when the autostart folders change: an inotify watch on each of them and, while the
// user's folder does not exist, on the nearest folder above it that does, so that its
// creation is noticed too. Poll fd() for reading, then call changed().
class AutostartWatch {
public:
    AutostartWatch();

    int fd() const { return m_fd.get(); }
    // Reads what is pending; true when an autostart folder changed. Re-arms the watches.
    bool changed();

private:
    void arm();

    UniqueFd m_fd;
    int m_ancestorWatch = -1;  // the folder above the user's folder that is awaited
    std::string m_awaitedName; // the name in it on the way to the user's folder
};
