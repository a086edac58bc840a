// The file's text appended to an output as UTF-8 in one pass, each byte through the code page's table,
// with the escapes of the format written on the way: what every writer of an exchange format does to each
// character, kept to a copy of each run of plain ASCII and a table lookup for the rest.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace marvent {

struct Utf8OfByte {
    unsigned char length;
    char bytes[3];
};

// The UTF-8 of each of the 256 bytes of the file's text (codepage/file_text.h's characters).
const std::array<Utf8OfByte, 256>& utf8OfFileBytes();

// No escapes.
struct NoEscapes {
    static bool special(char) { return false; }
    static void write(char, std::string&) {}
};

// `text` (the file's bytes) appended as UTF-8. `Escape::special(byte)` names the bytes below 128 that the
// format writes its own way, `Escape::write(byte, out)` writes them; every other byte is its character.
template <typename Escape = NoEscapes>
void appendUtf8(std::string_view text, std::string& out) {
    const auto& table = utf8OfFileBytes();
    const char* p = text.data();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i;
        while (j < n) {
            const unsigned char b = static_cast<unsigned char>(p[j]);
            if (b < 32 || b >= 127 || Escape::special(p[j])) break;
            ++j;
        }
        out.append(p + i, j - i);
        if (j == n) break;
        const unsigned char b = static_cast<unsigned char>(p[j]);
        if (b < 128 && Escape::special(p[j])) {
            Escape::write(p[j], out);
        } else {
            const Utf8OfByte& u = table[b];
            out.append(u.bytes, u.length);
        }
        i = j + 1;
    }
}

}  // namespace marvent
