#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One fuzzer input seen as text, and cut at NUL bytes into the parts a target needs when
// it feeds several files at once (missing parts read as empty).
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_text(reinterpret_cast<const char*>(data), size) {}

    std::string_view text() const { return m_text; }
    std::vector<std::string> parts(std::size_t count) const;

private:
    std::string_view m_text;
};
