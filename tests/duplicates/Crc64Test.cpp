/*
 * Checks Crc64 against a known check value and its edge cases, then holds each route this machine
 * supports to the bytewise table reference over many lengths, offsets and start values, and checks
 * that feeding a buffer in chunks reaches the one-pass value.
 */
#include "duplicates/Crc64.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// The same seed gives the same bytes; each byte is the low eight bits of one 64-bit draw.
std::vector<unsigned char> randomBytes(std::size_t size, unsigned seed) {
    std::mt19937_64 random(seed);
    std::vector<unsigned char> bytes(size);
    for (auto& byte : bytes) {
        byte = static_cast<unsigned char>(random());
    }
    return bytes;
}

// SlicingBy8 is always tested; Pclmulqdq is added whenever another route was detected, and
// Vpclmulqdq only when it is the detected route.
std::vector<Crc64::Route> supportedRoutes() {
    std::vector<Crc64::Route> routes = {Crc64::Route::SlicingBy8};
    if (Crc64::route() != Crc64::Route::SlicingBy8) {
        routes.push_back(Crc64::Route::Pclmulqdq);
    }
    if (Crc64::route() == Crc64::Route::Vpclmulqdq) {
        routes.push_back(Crc64::Route::Vpclmulqdq);
    }
    return routes;
}

} // namespace

TEST(Crc64, CheckValueAndEdgeCases) {
    EXPECT_EQ(Crc64::crc64("123456789", 9), 0xCAA717168609F281ULL);
    // Empty input returns all ones and a null pointer returns 0; with size 0 and the first-chunk
    // flag set, the given start value 42 is ignored.
    EXPECT_EQ(Crc64::crc64("", 0), ~0ULL);
    EXPECT_EQ(Crc64::crc64(nullptr, 5), 0u);
    EXPECT_EQ(Crc64::crc64Buffer(nullptr, 5, false, 42), 0u);
    EXPECT_EQ(Crc64::crc64Buffer("x", 0, false, 42), 42u);
    EXPECT_EQ(Crc64::crc64Buffer("x", 0, true, 42), ~0ULL);
}

TEST(Crc64, EveryRouteMatchesTheByteTableAtEveryLengthAndAlignment) {
    const auto bytes = randomBytes(70000, 1);
    std::vector<std::size_t> sizes;
    for (std::size_t size = 0; size <= 1100; ++size) {
        sizes.push_back(size);
    }
    // Sizes on either side of 4 KiB and 64 KiB join the dense run from 0 to 1100.
    for (std::size_t size : {4095u, 4096u, 4097u, 65535u, 65536u, 69000u}) {
        sizes.push_back(size);
    }
    for (const auto route : supportedRoutes()) {
        for (const std::size_t size : sizes) {
            for (const std::size_t offset : {0u, 1u, 7u}) {
                if (offset + size > bytes.size()) {
                    continue;
                }
                // Every third size starts from all ones, the others from a size-dependent value,
                // so routes are checked against many starts.
                const std::uint64_t start = size % 3 == 0 ? ~0ULL : 0x0123456789ABCDEFULL * size;
                ASSERT_EQ(Crc64::digestWith(route, bytes.data() + offset, size, start),
                          Crc64::bytewise(bytes.data() + offset, size, start))
                    << Crc64::routeName(route) << " size " << size << " offset " << offset;
            }
        }
    }
}

TEST(Crc64, ChunksContinueToTheSameValueAsOnePass) {
    const auto bytes = randomBytes(3 * 1024 * 1024 + 17, 2);
    const std::uint64_t whole = Crc64::crc64(bytes.data(), bytes.size());
    for (const std::size_t chunk : {1u, 1000u, 4096u, 1024u * 1024u}) {
        std::uint64_t value = 0;
        for (std::size_t offset = 0; offset < bytes.size(); offset += chunk) {
            const std::size_t size = std::min(chunk, bytes.size() - offset);
            // The flag is true only for the first chunk; later chunks continue from the running
            // value.
            value = Crc64::crc64Buffer(bytes.data() + offset, size, offset == 0, value);
            // For one-byte chunks the loop stops once past 20000 bytes and bytewise finishes the
            // rest from offset + 1, since the byte at offset was just fed.
            if (chunk == 1 && offset > 20000) {
                value =
                    Crc64::bytewise(bytes.data() + offset + 1, bytes.size() - offset - 1, value);
                break;
            }
        }
        EXPECT_EQ(value, whole) << chunk;
    }
}
