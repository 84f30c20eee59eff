// Prints the CRC-64 throughput of every route this processor supports, in GB/s, beside the
// speed of copying the same memory, so the figures read as a share of what memory allows.

#include "duplicates/Crc64.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Each timed pass covers this many bytes; 256 << 20 is 268,435,456.
constexpr std::size_t kBytes = 256u << 20;
constexpr int kRounds = 5;

// Runs work kRounds times and keeps the fastest rate, in bytes per second over 1e9; for example,
// 268,435,456 bytes done in 0.05 s gives about 5.4 GB/s.
template <typename Work> double bestGigabytesPerSecond(Work work) {
    double best = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::max(best, static_cast<double>(kBytes) / took.count() / 1e9);
    }
    return best;
}

} // namespace

int main() {
    std::vector<unsigned char> source(kBytes);
    std::vector<unsigned char> target(kBytes);
    for (std::size_t i = 0; i < kBytes; ++i) {
        // Fills the source with bytes that vary with the index instead of leaving it all zero.
        source[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
    }
    const double copy =
        bestGigabytesPerSecond([&] { std::memcpy(target.data(), source.data(), kBytes); });
    std::printf("memory copy: %.1f GB/s\n", copy);
    // The volatile sink keeps every digest stored so the calls count as used, and the return value
    // of main reads it for the same reason.
    volatile std::uint64_t sink = 0;
    for (const auto route :
         {Crc64::Route::SlicingBy8, Crc64::Route::Pclmulqdq, Crc64::Route::Vpclmulqdq}) {
        // Routes are compared by their enum order: a route placed after the one Crc64::route()
        // picks is skipped.
        if (static_cast<int>(route) > static_cast<int>(Crc64::route())) {
            continue;
        }
        const double speed = bestGigabytesPerSecond(
            [&] { sink = Crc64::digestWith(route, source.data(), kBytes, ~0ULL); });
        std::printf("crc-64 %-13s %.1f GB/s (%.2f of memory copy)%s\n", Crc64::routeName(route),
                    speed, speed / copy, route == Crc64::route() ? "  <- used" : "");
    }
    return sink == 1 ? 1 : 0;
}
