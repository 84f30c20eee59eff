/*
 * Computes a 64-bit CRC with three routes: table-driven slicing-by-8, 128-bit carry-less-multiply
 * folding, and 512-bit folding. The route is picked once from the CPU's features. digest runs the
 * widest usable route over a whole-block prefix, hands the running register to the next narrower
 * route, and ends the tail with table steps. The tables and folding constants are built on first
 * use in function-local statics. crc64Buffer can be chained: the first piece starts from all ones,
 * each later piece takes the previous result, and no final inversion is applied.
 */
#include "duplicates/Crc64.h"

#include <array>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

constexpr std::uint64_t kReflectedPolynomial = 0x95AC9329AC4BC9B5ULL;
constexpr std::uint64_t kPolynomial = 0xAD93D23594C935A9ULL;
constexpr std::uint64_t kStart = ~0ULL;

using Table = std::array<std::array<std::uint64_t, 256>, 8>;

// tables[0] is the classic byte table; tables[k] advances a byte k more positions, for
// digesting eight bytes per step.
Table makeTables() {
    Table tables{};
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
        std::uint64_t value = byte;
        for (int bit = 0; bit < 8; ++bit) {
            // Reflected order: each bit step shifts right and XORs in the polynomial when the bit
            // shifted out was 1.
            value = (value & 1) != 0 ? (value >> 1) ^ kReflectedPolynomial : value >> 1;
        }
        tables[0][byte] = value;
    }
    for (std::size_t k = 1; k < 8; ++k) {
        for (std::size_t byte = 0; byte < 256; ++byte) {
            const std::uint64_t previous = tables[k - 1][byte];
            // One more step with a zero input byte, so tables[k][b] is the effect of byte b
            // followed by k zero bytes.
            tables[k][byte] = (previous >> 8) ^ tables[0][previous & 0xFF];
        }
    }
    return tables;
}

const Table& tables() {
    // Built once, on first call; C++ makes this static's initialisation thread-safe.
    static const Table table = makeTables();
    return table;
}

std::uint64_t byteSteps(const unsigned char* data, std::size_t size, std::uint64_t value) {
    const auto& table = tables()[0];
    for (std::size_t i = 0; i < size; ++i) {
        value = table[(value ^ data[i]) & 0xFF] ^ (value >> 8);
    }
    return value;
}

std::uint64_t slicingBy8(const unsigned char* data, std::size_t size, std::uint64_t value) {
    const Table& t = tables();
    for (; size >= 8; data += 8, size -= 8) {
        std::uint64_t word;
        // memcpy reads the block without alignment needs; on a little-endian host the block's
        // first byte lands in bits 0–7.
        std::memcpy(&word, data, 8);
        value ^= word;
        // Byte i of the block has 7−i bytes after it, so its lookup is in t[7−i]; the XOR of the
        // eight lookups is the register after all eight bytes.
        value = t[7][value & 0xFF] ^ t[6][(value >> 8) & 0xFF] ^ t[5][(value >> 16) & 0xFF] ^
                t[4][(value >> 24) & 0xFF] ^ t[3][(value >> 32) & 0xFF] ^
                t[2][(value >> 40) & 0xFF] ^ t[1][(value >> 48) & 0xFF] ^ t[0][value >> 56];
    }
    // The last 0–7 bytes go one at a time.
    return byteSteps(data, size, value);
}

#if defined(__x86_64__)

// x^n mod P, bit-reflected: the folding constants. A carry-less product of two reflected
// operands is the reflected product times x, hence the exponents one below the shift.
std::uint64_t reflectedPowerModP(unsigned n) {
    std::uint64_t remainder = 1; // x^0, in normal bit order
    for (unsigned i = 0; i < n; ++i) {
        const bool carry = (remainder >> 63) != 0;
        // Shift-and-reduce in normal bit order gives x^n mod P; the loop below then reverses the
        // bits.
        remainder <<= 1;
        if (carry) {
            remainder ^= kPolynomial;
        }
    }
    std::uint64_t reflected = 0;
    for (int bit = 0; bit < 64; ++bit) {
        reflected |= ((remainder >> bit) & 1) << (63 - bit);
    }
    return reflected;
}

// The pair of constants that moves a 128-bit remainder forward by `bits`.
struct Fold {
    std::uint64_t low;  // multiplies the low quadword (the higher-degree half)
    std::uint64_t high; // multiplies the high quadword
};

Fold foldBy(unsigned bits) {
    // For example, foldBy(128) holds x^191 and x^127, reflected.
    return {reflectedPowerModP(bits + 63), reflectedPowerModP(bits - 1)};
}

struct FoldConstants {
    Fold by512 = foldBy(512);
    Fold by384 = foldBy(384);
    Fold by256 = foldBy(256);
    Fold by128 = foldBy(128);
};

const FoldConstants& foldConstants() {
    static const FoldConstants constants;
    return constants;
}

// The register value of a 128-bit remainder: its high-degree half shifted through eight
// table steps, plus its low-degree half.
std::uint64_t reduce128(std::uint64_t lowQuad, std::uint64_t highQuad) {
    const auto& table = tables()[0];
    for (int i = 0; i < 8; ++i) {
        lowQuad = table[lowQuad & 0xFF] ^ (lowQuad >> 8);
    }
    return lowQuad ^ highQuad;
}

__attribute__((target("pclmul,sse4.1"))) __m128i foldInto(__m128i accumulator, Fold fold,
                                                          __m128i data) {
    const __m128i constants =
        _mm_set_epi64x(static_cast<long long>(fold.high), static_cast<long long>(fold.low));
    // Selector 0x00 multiplies the low quadwords (accumulator by fold.low), 0x11 the high ones;
    // both products and the next block are XORed.
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(accumulator, constants, 0x00),
                                       _mm_clmulepi64_si128(accumulator, constants, 0x11)),
                         data);
}

__attribute__((target("pclmul,sse4.1"))) std::uint64_t finish(__m128i accumulator,
                                                              const FoldConstants& k) {
    // A·x^64 mod P: the high-degree half moves up by 128 bits, the low half by 64.
    const __m128i constants = _mm_set_epi64x(0, static_cast<long long>(k.by128.high));
    const __m128i moved = _mm_clmulepi64_si128(accumulator, constants, 0x00);
    const auto lowHalf = static_cast<std::uint64_t>(_mm_extract_epi64(accumulator, 1));
    return reduce128(static_cast<std::uint64_t>(_mm_extract_epi64(moved, 0)) ^ lowHalf,
                     static_cast<std::uint64_t>(_mm_extract_epi64(moved, 1)));
}

// Folds 64 bytes per step in four lanes; size is a multiple of 64 and at least 64.
__attribute__((target("pclmul,sse4.1"))) std::uint64_t
foldPclmul(const unsigned char* data, std::size_t size, std::uint64_t value) {
    const FoldConstants& k = foldConstants();
    auto load = [](const unsigned char* p) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    };
    // Starting from value is the same as adding it to the first eight bytes from zero.
    __m128i lane0 = _mm_xor_si128(load(data), _mm_set_epi64x(0, static_cast<long long>(value)));
    __m128i lane1 = load(data + 16);
    __m128i lane2 = load(data + 32);
    __m128i lane3 = load(data + 48);
    // Each step moves all four lanes forward 512 bits, past the 48 bytes the other lanes hold, and
    // adds the block at the same lane position.
    for (std::size_t offset = 64; offset < size; offset += 64) {
        lane0 = foldInto(lane0, k.by512, load(data + offset));
        lane1 = foldInto(lane1, k.by512, load(data + offset + 16));
        lane2 = foldInto(lane2, k.by512, load(data + offset + 32));
        lane3 = foldInto(lane3, k.by512, load(data + offset + 48));
    }
    // The lanes merge by their distance from the last lane: lane0 by 384 bits, lane1 by 256, lane2
    // by 128; lane3 is added as it is.
    __m128i accumulator = foldInto(lane0, k.by384, _mm_setzero_si128());
    accumulator = _mm_xor_si128(accumulator, foldInto(lane1, k.by256, _mm_setzero_si128()));
    accumulator = _mm_xor_si128(accumulator, foldInto(lane2, k.by128, lane3));
    return finish(accumulator, k);
}

__attribute__((target("avx512f,avx512vl,vpclmulqdq,pclmul,sse4.1"))) std::uint64_t
foldVpclmul(const unsigned char* data, std::size_t size, std::uint64_t value) {
    // 256 bytes per step in four 512-bit lanes, then the lanes' 16 quarters fold into one.
    const FoldConstants& k = foldConstants();
    // Moving a 512-bit lane past the other three lanes' 192 bytes is a 2048-bit fold, the same
    // pair in each of the four 128-bit quarters.
    static const Fold by2048 = foldBy(2048);
    const __m512i constants =
        _mm512_set_epi64(static_cast<long long>(by2048.high), static_cast<long long>(by2048.low),
                         static_cast<long long>(by2048.high), static_cast<long long>(by2048.low),
                         static_cast<long long>(by2048.high), static_cast<long long>(by2048.low),
                         static_cast<long long>(by2048.high), static_cast<long long>(by2048.low));
    __m512i lanes[4];
    for (int i = 0; i < 4; ++i) {
        lanes[i] = _mm512_loadu_si512(data + std::ptrdiff_t{64} * i);
    }
    lanes[0] = _mm512_xor_si512(
        lanes[0], _mm512_set_epi64(0, 0, 0, 0, 0, 0, 0, static_cast<long long>(value)));
    for (std::size_t offset = 256; offset < size; offset += 256) {
        for (int i = 0; i < 4; ++i) {
            const __m512i next = _mm512_loadu_si512(data + offset + std::ptrdiff_t{64} * i);
            // Truth table 0x96 is the three-way XOR, so both products and the next block combine
            // in one instruction.
            lanes[i] = _mm512_ternarylogic_epi64(
                _mm512_clmulepi64_epi128(lanes[i], constants, 0x00),
                _mm512_clmulepi64_epi128(lanes[i], constants, 0x11), next, 0x96);
        }
    }
    alignas(64) unsigned char tail[256];
    for (int i = 0; i < 4; ++i) {
        _mm512_store_si512(tail + std::ptrdiff_t{64} * i, lanes[i]);
    }
    // The sixteen 128-bit quarters are consecutive 16-byte blocks of one 256-byte remainder.
    __m128i accumulator = _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    // The fifteen later blocks are added in order, the accumulator moved forward 128 bits before
    // each one.
    for (int block = 1; block < 16; ++block) {
        accumulator = foldInto(
            accumulator, k.by128,
            _mm_load_si128(reinterpret_cast<const __m128i*>(tail + std::ptrdiff_t{16} * block)));
    }
    return finish(accumulator, k);
}

using Route = Crc64::Route;

Route chooseRoute() {
    // Prepares the feature data so the checks below hold even when this runs before static
    // constructors.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("pclmul")) {
        return Route::Vpclmulqdq;
    }
    if (__builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1")) {
        return Route::Pclmulqdq;
    }
    return Route::SlicingBy8;
}

#endif

Crc64::Route detectedRoute() {
#if defined(__x86_64__)
    // The route is probed once per process.
    static const Crc64::Route route = chooseRoute();
    return route;
#else
    return Crc64::Route::SlicingBy8;
#endif
}

std::uint64_t digest(Crc64::Route route, const unsigned char* data, std::size_t size,
                     std::uint64_t value) {
#if defined(__x86_64__)
    // The 512-bit route needs 1024 bytes or more and takes the largest multiple of 256: for 1500
    // bytes it folds 1280 and leaves 220.
    if (route == Crc64::Route::Vpclmulqdq && size >= 1024) {
        const std::size_t folded = size & ~std::size_t{255};
        value = foldVpclmul(data, folded, value);
        data += folded;
        size -= folded;
    }
    // The 128-bit route takes whole 64-byte blocks once 128 remain: of those 220 bytes it folds
    // 192, and slicing-by-8 takes the last 28.
    if (route != Crc64::Route::SlicingBy8 && size >= 128) {
        const std::size_t folded = size & ~std::size_t{63};
        value = foldPclmul(data, folded, value);
        data += folded;
        size -= folded;
    }
#else
    (void)route;
#endif
    return slicingBy8(data, size, value);
}

} // namespace

std::uint64_t Crc64::crc64(const void* buffer, std::size_t size) {
    return crc64Buffer(buffer, size, true, 0);
}

std::uint64_t Crc64::crc64Buffer(const void* buffer, std::size_t size, bool isHead,
                                 std::uint64_t value) {
    if (buffer == nullptr) {
        // A null buffer gives 0 whatever the size.
        return 0;
    }
    // To chain, pass isHead only for the first piece and each earlier result as value for the
    // next.
    const std::uint64_t start = isHead ? kStart : value;
    return digest(detectedRoute(), static_cast<const unsigned char*>(buffer), size, start);
}

std::uint64_t Crc64::bytewise(const void* buffer, std::size_t size, std::uint64_t value) {
    // One table step per byte from the caller's start value, with no all-ones start and no route
    // choice.
    return byteSteps(static_cast<const unsigned char*>(buffer), size, value);
}

Crc64::Route Crc64::route() {
    return detectedRoute();
}

const char* Crc64::routeName(Route route) {
    // SlicingBy8, and any value matching no case, gives "slicing-by-8".
    switch (route) {
    case Route::Vpclmulqdq:
        return "vpclmulqdq";
    case Route::Pclmulqdq:
        return "pclmulqdq";
    case Route::SlicingBy8:
        break;
    }
    return "slicing-by-8";
}

std::uint64_t Crc64::digestWith(Route route, const void* buffer, std::size_t size,
                                std::uint64_t value) {
    // Runs the route given, not the detected one, from value as it stands; outside x86-64 the
    // route is ignored.
    return digest(route, static_cast<const unsigned char*>(buffer), size, value);
}
