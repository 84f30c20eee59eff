/*
 * Builds the fixed pass list of each scheme; zeroFill only appends one pass of zeros after it.
 */
#include "PassScheme.h"

namespace {

std::vector<Pass> gutmann() {
    // Four random passes open the list and four more close it: 4 + 2 + 3 + 16 + 3 + 3 + 4 = 35
    // passes.
    std::vector<Pass> passes(4, Pass::randomData());
    passes.push_back(Pass::byte(0x55));
    passes.push_back(Pass::byte(0xAA));
    // Each call adds the three cyclic shifts of one three-byte pattern, so three passes per call.
    const auto rotations = [&passes](unsigned a, unsigned b, unsigned c) {
        passes.push_back(Pass::bytes(a, b, c));
        passes.push_back(Pass::bytes(b, c, a));
        passes.push_back(Pass::bytes(c, a, b));
    };
    rotations(0x92, 0x49, 0x24);
    for (unsigned nibble = 0; nibble < 16; ++nibble) {
        // nibble * 0x11 repeats the nibble in both halves of the byte: 0x00, 0x11, up to 0xFF.
        passes.push_back(Pass::byte(nibble * 0x11));
    }
    rotations(0x92, 0x49, 0x24);
    rotations(0x6D, 0xB6, 0xDB);
    passes.insert(passes.end(), 4, Pass::randomData());
    return passes;
}

} // namespace

std::vector<Pass> PassScheme::passes(Kind kind, bool zeroFill) {
    std::vector<Pass> passes;
    switch (kind) {
    case Kind::OneRandom:
        passes = {Pass::randomData()};
        break;
    case Kind::ThreePass:
        passes = {Pass::randomData(), Pass::byte(0x55), Pass::byte(0xAA)};
        break;
    case Kind::DoD7:
        // Two three-pass rounds (a byte, its complement, random) around a random pass.
        passes = {Pass::byte(0x00), Pass::byte(0xFF), Pass::randomData(), Pass::randomData(),
                  Pass::byte(0x96), Pass::byte(0x69), Pass::randomData()};
        break;
    case Kind::Gutmann35:
        passes = gutmann();
        break;
    }
    if (zeroFill) {
        passes.push_back(Pass::byte(0x00));
    }
    return passes;
}
