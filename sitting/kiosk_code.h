// The teacher's code that ends a kiosk, kept only as a salted slow hash (libsodium's crypto_pwhash, its
// Argon2id string with salt and limits in it), so that the sitting folder that students can read does not
// give it away.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marvent {

inline constexpr std::size_t kShortestKioskCode = 6;

// Why `code` cannot be a kiosk code (too short, or a character other than printable ASCII, which every
// keyboard types alike); empty when it can.
std::string kioskCodeFault(std::string_view code);
// The stored form of `code`; nothing when the memory for the hash cannot be had.
std::optional<std::string> hashKioskCode(std::string_view code);
bool kioskCodeMatches(const std::string& stored, std::string_view code);

}  // namespace marvent
