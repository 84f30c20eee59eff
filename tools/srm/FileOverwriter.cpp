#include "FileOverwriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

std::byte* alignedChunk(std::size_t bytes) {
    void* memory = std::aligned_alloc(4096, bytes);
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

int writeAll(int fd, const std::byte* data, std::size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) {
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

int FileOverwriter::overwrite(int fd, std::uint64_t length, std::span<const Pass> passes) {
    for (std::size_t i = 0; i < passes.size(); ++i) {
        if (const int error = writePass(fd, length, passes[i]); error != 0) {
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

int FileOverwriter::writePass(int fd, std::uint64_t length, const Pass& pass) {
    if (!pass.random) {
        fillPattern(chunk(), pass);
    }
    for (std::uint64_t offset = 0; offset < length; offset += kChunkBytes) {
        const auto size =
            static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, length - offset));
        if (pass.random) {
            m_random.fill(chunk().first(size));
        }
        if (const int error = writeAll(fd, m_buffer.get(), size, static_cast<off_t>(offset));
            error != 0) {
            return error;
        }
    }
    return ::fdatasync(fd) == 0 ? 0 : errno;
}
