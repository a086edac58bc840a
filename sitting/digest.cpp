/*
 * Turns libsodium's hashing and random calls into strings and numbers. Each public function starts
 * the library first, so callers need no set-up, and throws if that fails.
 */
#include "sitting/digest.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace marvent {

namespace {

void ready() {
    // Idempotent and safe from several threads; a failure leaves no safe random source.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot be started");
}

std::string hex(const unsigned char* bytes, std::size_t length) {
    // One byte more than the digits, for the zero that sodium_bin2hex adds: 32 bytes need 65 here,
    // and pop_back leaves 64.
    std::string out(2 * length + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, length);
    out.pop_back();
    return out;
}

}  // namespace

std::string sha256Hex(std::string_view bytes) {
    ready();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return hex(digest, sizeof digest);
}

std::string randomHex(std::size_t bytes) {
    ready();
    std::vector<unsigned char> drawn(bytes);
    randombytes_buf(drawn.data(), drawn.size());
    return hex(drawn.data(), drawn.size());
}

unsigned randomBelow(unsigned bound) {
    ready();
    return randombytes_uniform(bound);
}

}  // namespace marvent
