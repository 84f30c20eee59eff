#pragma once

#include <cstddef>
#include <cstdint>

// CRC-64 with the Jones polynomial (0xAD93D23594C935A9, bit-reflected), initial value all
// ones and no final XOR: "123456789" gives 0xCAA717168609F281. Large buffers are folded with
// carry-less multiplication where the processor has it (chosen at run time), else digested
// eight bytes at a time; every route gives the same value.
class Crc64 {
public:
    // The digest of one buffer: 0 for a missing buffer, all ones for an empty one.
    static std::uint64_t crc64(const void* buffer, std::size_t size);
    // Continues value over one chunk, or starts afresh (all ones) when isHead is set. 0 for a
    // missing buffer; an empty chunk answers the start value.
    static std::uint64_t crc64Buffer(const void* buffer, std::size_t size, bool isHead,
                                     std::uint64_t value);

    enum class Route { SlicingBy8, Pclmulqdq, Vpclmulqdq };
    // The route large buffers take on this processor.
    static Route route();
    static const char* routeName(Route route);
    // The digest through a given route (which the processor must support), for tests and
    // benchmarks; and one byte at a time, the reference every route is checked against.
    static std::uint64_t digestWith(Route route, const void* buffer, std::size_t size,
                                    std::uint64_t value);
    static std::uint64_t bytewise(const void* buffer, std::size_t size, std::uint64_t value);
};
