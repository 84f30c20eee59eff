#pragma once

#include <cstddef>
#include <span>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

// A fast cryptographic byte stream: AES-256 in counter mode, keyed once from getrandom.
// Counter mode turns a block of zeros into key stream, which runs at memory speed on
// machines with AES instructions.
class RandomStream {
public:
    RandomStream(); // throws std::runtime_error when no key or cipher can be had
    ~RandomStream();
    RandomStream(const RandomStream&) = delete;
    RandomStream& operator=(const RandomStream&) = delete;

    void fill(std::span<std::byte> out);

private:
    EVP_CIPHER_CTX* m_context;
};
