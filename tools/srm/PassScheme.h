#pragma once

#include <array>
#include <cstddef>
#include <vector>

// One overwrite of a file's whole length: key stream, or a repeated three-byte pattern
// (one-byte patterns repeat their byte).
struct Pass {
    bool random = false;
    std::array<std::byte, 3> pattern{};

    bool operator==(const Pass&) const = default;

    static Pass randomData() { return Pass{true, {}}; }
    static Pass bytes(unsigned a, unsigned b, unsigned c) {
        return Pass{false, {std::byte(a), std::byte(b), std::byte(c)}};
    }
    static Pass byte(unsigned value) { return bytes(value, value, value); }
};

// The pass sequences the option letters choose.
class PassScheme {
public:
    enum class Kind { OneRandom, ThreePass, DoD7, Gutmann35 };

    // The passes of a scheme, with a final pass of zeros when zeroFill.
    static std::vector<Pass> passes(Kind kind, bool zeroFill);
};
