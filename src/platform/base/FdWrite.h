#pragma once

#include <cerrno>
#include <cstddef>
#include <string_view>
#include <unistd.h>

// Writes to a descriptor until everything is written: a short or interrupted write goes on
// where it stopped.
class FdWrite {
public:
    // False when a write failed (errno tells) or wrote nothing.
    static bool all(int fd, std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            if (wrote <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(wrote);
        }
        return true;
    }
};
