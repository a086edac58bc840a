/*
 * Decodes and encodes UTF-8 without keeping any state: the caller holds the position and advances
 * it by the length that decodeUtf8 returns. utf8Length walks a text in just that way.
 */
#include "codepage/utf8.h"

#include <cstdio>

namespace marvent {

Utf8Char decodeUtf8(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        // A stray continuation byte, C0 or C1 (which could only start overlong forms), or F5 and
        // above.
        return {lead, 1, false};
    }
    if (pos + length > text.size()) return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned b = byte(pos + i);
        // Only the lead byte is given up, so the next call starts at this byte's predecessor or at
        // the byte itself and can still find a valid character.
        if ((b & 0xC0) != 0x80) return {lead, 1, false};
        code = code << 6 | (b & 0x3F);
    }
    // E0 80 80 decodes to 0, below the least value 0x800 for three bytes, and is refused as
    // overlong.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {lead, 1, false};
    return {code, length, true};
}

// Surrogates are not checked for here, unlike in decodeUtf8.
void appendUtf8(char32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += decodeUtf8(text, pos).length) ++count;
    return count;
}

std::string codePointName(char32_t code) {
    char text[16];
    // Four digits at least, more when needed: 0x41 gives U+0041, 0x1F600 gives U+1F600.
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace marvent
