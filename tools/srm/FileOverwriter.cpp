#include "FileOverwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

constexpr std::size_t kDirectBlock = 4096;

std::byte* alignedChunk(std::size_t bytes) {
    void* memory = std::aligned_alloc(kDirectBlock, bytes);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<std::byte*>(memory);
}

void fillPattern(std::span<std::byte> out, const Pass& pass) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = pass.pattern[i % 3];
    }
}

// Past the page cache: each block goes straight to the disk, which is several times faster
// than dirtying the cache and waiting for its write-back. Only where the file system takes
// it; a write it refuses that way is done through the cache.
bool setDirect(int fd, bool direct) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, direct ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

int writeAll(int fd, const std::byte* data, std::size_t size, off_t offset, bool& direct) {
    // A direct write takes whole blocks only: the end of a file goes through the cache.
    if (direct && size % kDirectBlock != 0 && setDirect(fd, false)) {
        direct = false;
    }
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EINVAL && direct && setDirect(fd, false)) {
                direct = false;
                continue;
            }
            return errno;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        offset += n;
    }
    return 0;
}

} // namespace

FileOverwriter::FileOverwriter(RandomStream& random, PassDone passDone)
    : m_random(random), m_passDone(std::move(passDone)),
      m_buffer(alignedChunk(kChunkBytes), std::free) {}

std::vector<FileOverwriter::Extent> FileOverwriter::dataExtents(int fd, std::uint64_t length) {
    std::vector<Extent> extents;
    const auto end = static_cast<off_t>(length);
    for (off_t at = 0; at < end;) {
        const off_t data = ::lseek(fd, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO) {
                break; // only a hole from here on
            }
            return {{0, length}};
        }
        if (data >= end) {
            break;
        }
        off_t hole = ::lseek(fd, data, SEEK_HOLE);
        hole = hole < 0 ? end : std::min(hole, end);
        extents.push_back({static_cast<std::uint64_t>(data), static_cast<std::uint64_t>(hole)});
        at = hole;
    }
    return extents;
}

std::uint64_t FileOverwriter::bytesIn(std::span<const Extent> extents) {
    std::uint64_t bytes = 0;
    for (const Extent& extent : extents) {
        bytes += extent.end - extent.begin;
    }
    return bytes;
}

int FileOverwriter::overwrite(int fd, std::span<const Extent> extents,
                              std::span<const Pass> passes) {
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (const int error = writePass(fd, extents, passes[i]); error != 0) {
            return error;
        }
        if (m_passDone) {
            m_passDone(fd, i);
        }
    }
    // The last pass has been synced; its pages need not stay in the cache.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    return 0;
}

int FileOverwriter::writePass(int fd, std::span<const Extent> extents, const Pass& pass) {
    if (!pass.random) {
        fillPattern(chunk(), pass);
    }
    bool direct = setDirect(fd, true);
    int error = 0;
    for (const Extent& extent : extents) {
        // Patterns restart at each extent's start; they never need to line up across holes.
        for (std::uint64_t offset = extent.begin; offset < extent.end && error == 0;
             offset += kChunkBytes) {
            const auto size =
                static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, extent.end - offset));
            if (pass.random) {
                m_random.fill(chunk().first(size));
            }
            error = writeAll(fd, m_buffer.get(), size, static_cast<off_t>(offset), direct);
        }
    }
    // Whoever reads the file next reads it through the cache, as it was opened.
    setDirect(fd, false);
    if (error != 0) {
        return error;
    }
    return ::fdatasync(fd) == 0 ? 0 : errno;
}
