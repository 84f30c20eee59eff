#pragma once

#include "PassScheme.h"
#include "RandomStream.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// Writes passes over the allocated parts of an open file (never its holes, which hold
// nothing and would take new room), each pass in large page-aligned writes that bypass the
// page cache where the file system allows, followed by fdatasync, so each pass reaches the
// disk before the next starts.
class FileOverwriter {
public:
    // Called after each pass has reached the disk, with the file and the pass number; tests
    // read the file back there.
    using PassDone = std::function<void(int fd, std::size_t pass)>;

    // A multiple of the page size and of three, so every write starts a pattern afresh.
    static constexpr std::size_t kChunkBytes = std::size_t{3} * 1024 * 1024;

    // A run of data: [begin, end) in bytes.
    struct Extent {
        std::uint64_t begin;
        std::uint64_t end;
    };

    explicit FileOverwriter(RandomStream& random, PassDone passDone = {});

    // The parts of the first length bytes that hold data; all of them where the file system
    // cannot tell.
    static std::vector<Extent> dataExtents(int fd, std::uint64_t length);
    static std::uint64_t bytesIn(std::span<const Extent> extents);

    // 0, or the errno of the first failed write or sync.
    int overwrite(int fd, std::span<const Extent> extents, std::span<const Pass> passes);

private:
    int writePass(int fd, std::span<const Extent> extents, const Pass& pass);
    std::span<std::byte> chunk() { return {m_buffer.get(), kChunkBytes}; }

    RandomStream& m_random;
    PassDone m_passDone;
    std::unique_ptr<std::byte, void (*)(void*)> m_buffer;
};
