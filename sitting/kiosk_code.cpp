/*
 * Checks, hashes and compares kiosk codes. Each hash draws its own salt, so the same code gives a
 * different string each time, and a match must go through libsodium's verify rather than a
 * comparison of strings.
 */
#include "sitting/kiosk_code.h"

#include <sodium.h>

namespace marvent {

std::string kioskCodeFault(std::string_view code) {
    if (code.size() < kShortestKioskCode)
        return "a kiosk code has at least " + std::to_string(kShortestKioskCode) + " characters";
    // Bytes above 126 are refused whether char is signed or not: as negative values they fall
    // below 32.
    for (char c : code)
        if (c < 32 || c > 126) return "a kiosk code holds only letters, digits, blanks and ASCII punctuation";
    return "";
}

std::optional<std::string> hashKioskCode(std::string_view code) {
    if (sodium_init() < 0) return std::nullopt;
    char stored[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(stored, code.data(), code.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(stored);
}

bool kioskCodeMatches(const std::string& stored, std::string_view code) {
    // An empty stored string stands for no code, so nothing matches it.
    if (sodium_init() < 0 || stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
    return crypto_pwhash_str_verify(stored.c_str(), code.data(), code.size()) == 0;
}

}  // namespace marvent
