/*
 * Produces random bytes by encrypting zeros with AES-256-CTR under a key and starting counter
 * drawn from getrandom. The cipher context keeps its counter between calls, so each fill continues
 * one stream instead of repeating earlier bytes.
 */
#include "RandomStream.h"

#include <array>
#include <cstring>
#include <limits>
#include <openssl/evp.h>
#include <stdexcept>
#include <sys/random.h>

namespace {

template <std::size_t N> std::array<unsigned char, N> randomKeyBytes() {
    std::array<unsigned char, N> bytes{};
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked or be interrupted; the loop asks again until all
    // N bytes are filled, and any other error throws.
    while (got < N) {
        const ssize_t n = ::getrandom(bytes.data() + got, N - got, 0);
        if (n < 0 && errno != EINTR) {
            throw std::runtime_error(std::string("getrandom: ") + std::strerror(errno));
        }
        got += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    return bytes;
}

} // namespace

RandomStream::RandomStream() : m_context(EVP_CIPHER_CTX_new()) {
    const auto key = randomKeyBytes<32>();
    const auto counter = randomKeyBytes<16>();
    if (m_context == nullptr || EVP_EncryptInit_ex(m_context, EVP_aes_256_ctr(), nullptr,
                                                   key.data(), counter.data()) != 1) {
        // Freed here, as a constructor that throws never reaches the destructor.
        EVP_CIPHER_CTX_free(m_context);
        throw std::runtime_error("the AES-256-CTR cipher is not available");
    }
}

RandomStream::~RandomStream() {
    EVP_CIPHER_CTX_free(m_context);
}

void RandomStream::fill(std::span<std::byte> out) {
    std::memset(out.data(), 0, out.size());
    // EVP_EncryptUpdate takes an int length, so a large span is encrypted in steps.
    constexpr std::size_t kMaxStep = std::numeric_limits<int>::max() / 2;
    for (std::size_t done = 0; done < out.size();) {
        const std::size_t step = std::min(kMaxStep, out.size() - done);
        auto* bytes = reinterpret_cast<unsigned char*>(out.data() + done);
        int written = 0;
        // Counter mode never fails on a keyed context; the result only reports bad lengths.
        EVP_EncryptUpdate(m_context, bytes, &written, bytes, static_cast<int>(step));
        done += step;
    }
}
