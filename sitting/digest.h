// The SHA-256 digest and random bytes of the sitting, from libsodium.
#pragma once

#include <string>
#include <string_view>

namespace marvent {

// The SHA-256 of `bytes` in 64 lower-case hexadecimal digits.
std::string sha256Hex(std::string_view bytes);
// `bytes` random bytes from the system's source, in 2 * `bytes` hexadecimal digits.
std::string randomHex(std::size_t bytes);
// A draw below `bound` (at least 1), each value equally likely.
unsigned randomBelow(unsigned bound);

}  // namespace marvent
