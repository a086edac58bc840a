/*
 * Translates between code page bytes and Unicode through two tables, kLow and kHigh; codes 32 to
 * 126 pass straight through. cp437ToUnicode is the base: a table of ready UTF-8 glyphs is filled
 * from it on first use, and cp437Utf8, appendCp437AsUtf8 and withControlGlyphs take their bytes
 * from there. The way back, unicodeToCp437, searches a second table made on first use from kHigh
 * plus a few look-alikes. Both are constant once built, so an edit to kHigh reaches both
 * directions.
 */
#include "codepage/cp437.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace marvent {

namespace {

constexpr std::array<char16_t, 32> kLow = {
    u' ',      u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC',
};

// Indexed by the code minus 128. Entries must stay below U+10000, since encode writes at most
// three bytes, and must differ from one another, or the reverse lookup would find only the lowest
// code.
constexpr std::array<char16_t, 128> kHigh = {
    u'\u00C7', u'\u00FC', u'\u00E9', u'\u00E2', u'\u00E4', u'\u00E0', u'\u00E5', u'\u00E7',  // 80
    u'\u00EA', u'\u00EB', u'\u00E8', u'\u00EF', u'\u00EE', u'\u00EC', u'\u00C4', u'\u00C5',
    u'\u00C9', u'\u00E6', u'\u00C6', u'\u00F4', u'\u00F6', u'\u00F2', u'\u00FB', u'\u00F9',  // 90
    u'\u00FF', u'\u00D6', u'\u00DC', u'\u00A2', u'\u00A3', u'\u00A5', u'\u20A7', u'\u0192',
    u'\u00E1', u'\u00ED', u'\u00F3', u'\u00FA', u'\u00F1', u'\u00D1', u'\u00AA', u'\u00BA',  // A0
    u'\u00BF', u'\u2310', u'\u00AC', u'\u00BD', u'\u00BC', u'\u00A1', u'\u00AB', u'\u00BB',
    u'\u2591', u'\u2592', u'\u2593', u'\u2502', u'\u2524', u'\u2561', u'\u2562', u'\u2556',  // B0
    u'\u2555', u'\u2563', u'\u2551', u'\u2557', u'\u255D', u'\u255C', u'\u255B', u'\u2510',
    u'\u2514', u'\u2534', u'\u252C', u'\u251C', u'\u2500', u'\u253C', u'\u255E', u'\u255F',  // C0
    u'\u255A', u'\u2554', u'\u2569', u'\u2566', u'\u2560', u'\u2550', u'\u256C', u'\u2567',
    u'\u2568', u'\u2564', u'\u2565', u'\u2559', u'\u2558', u'\u2552', u'\u2553', u'\u256B',  // D0
    u'\u256A', u'\u2518', u'\u250C', u'\u2588', u'\u2584', u'\u258C', u'\u2590', u'\u2580',
    u'\u03B1', u'\u00DF', u'\u0393', u'\u03C0', u'\u03A3', u'\u03C3', u'\u00B5', u'\u03C4',  // E0
    u'\u03A6', u'\u0398', u'\u03A9', u'\u03B4', u'\u221E', u'\u03C6', u'\u03B5', u'\u2229',
    u'\u2261', u'\u00B1', u'\u2265', u'\u2264', u'\u2320', u'\u2321', u'\u00F7', u'\u2248',  // F0
    u'\u00B0', u'\u2219', u'\u00B7', u'\u221A', u'\u207F', u'\u00B2', u'\u25A0', u'\u00A0',
};

struct Glyph {
    char bytes[4];
    std::uint8_t length;
};

// U+00C7 takes the two-byte branch and gives C3 87; U+2588 takes the last and gives E2 96 88.
Glyph encode(char32_t cp) {
    Glyph g{};
    if (cp < 0x80) {
        g.bytes[0] = static_cast<char>(cp);
        g.length = 1;
    } else if (cp < 0x800) {
        g.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
        g.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
        g.length = 2;
    } else {
        g.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
        g.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        g.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
        g.length = 3;
    }
    return g;
}

const std::array<Glyph, 256>& glyphs() {
    // Lives until the program ends, which lets cp437Utf8 hand out views into it instead of copies.
    static const std::array<Glyph, 256> table = [] {
        std::array<Glyph, 256> t{};
        for (int c = 0; c < 256; ++c) t[c] = encode(cp437ToUnicode(static_cast<std::uint8_t>(c)));
        return t;
    }();
    return table;
}

using Reverse = std::array<std::pair<char32_t, std::uint8_t>, 128 + 6>;

const Reverse& reverseTable() {
    static const Reverse table = [] {
        Reverse t{};
        for (int i = 0; i < 128; ++i) t[i] = {kHigh[i], static_cast<std::uint8_t>(128 + i)};
        // Look-alikes that keyboards produce for glyphs of the code page.
        t[128] = {U'\u03B2', 0xE1};  // Greek beta for sharp s
        t[129] = {U'\u03BC', 0xE6};  // Greek mu for the micro sign
        t[130] = {U'\u2126', 0xEA};  // ohm sign for Omega
        t[131] = {U'\u2211', 0xE4};  // n-ary summation for Sigma
        t[132] = {U'\u2208', 0xEE};  // element of for epsilon
        t[133] = {U'\u2205', 0xED};  // empty set for phi
        // The binary search in unicodeToCp437 needs the entries in code point order.
        std::sort(t.begin(), t.end());
        return t;
    }();
    return table;
}

}  // namespace

char32_t cp437ToUnicode(std::uint8_t code) {
    if (code < 32) return kLow[code];
    if (code < 127) return code;
    if (code == 127) return U'\u2302';
    return kHigh[code - 128];
}

std::string_view cp437Utf8(std::uint8_t code) {
    const Glyph& g = glyphs()[code];
    return {g.bytes, g.length};
}

void appendCp437AsUtf8(std::string_view bytes, std::string& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        // Printable ASCII is its own glyph: a run of it goes in at once.
        std::size_t end = i;
        // Eight bytes at a time: none has its top bit set, each plus 0x60 has it (32 and up), each plus 1
        // has not (126 and below); no sum carries into the next byte.
        constexpr std::uint64_t kTop = 0x8080808080808080u, kOnes = 0x0101010101010101u;
        // memcpy reads the eight bytes at whatever alignment they have. A byte 1F plus 60 gives
        // 7F, top bit clear, and 7F plus 1 gives 80, top bit set: either one breaks out with `end`
        // still in front of its group, and the byte loop below then finds the exact place.
        for (std::uint64_t w; end + 8 <= bytes.size(); end += 8) {
            std::memcpy(&w, bytes.data() + end, 8);
            if ((w & kTop) != 0 || ((w + 0x60 * kOnes) & kTop) != kTop || ((w + kOnes) & kTop) != 0) break;
        }
        while (end < bytes.size() && bytes[end] >= 32 && bytes[end] < 127) ++end;
        out.append(bytes.data() + i, end - i);
        // The run reached the end of the text, so no byte is left to translate and bytes[end] must
        // not be read.
        if (end == bytes.size()) break;
        out += cp437Utf8(static_cast<std::uint8_t>(bytes[end]));
        i = end + 1;
    }
}

std::optional<std::uint8_t> unicodeToCp437(char32_t ch) {
    if (ch >= 32 && ch < 127) return static_cast<std::uint8_t>(ch);
    const Reverse& t = reverseTable();
    // Codes in the table are 128 or more, so a pair with code 0 sorts just before the entry for
    // `ch`, and the search lands on that entry if it exists.
    auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, std::uint8_t>{ch, 0});
    if (it != t.end() && it->first == ch) return it->second;
    return std::nullopt;
}

// Going byte by byte works because the bytes of a multi-byte UTF-8 character are all 80 or above
// and so never match the test. A line feed is replaced too, by the glyph of code 10.
std::string withControlGlyphs(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b < 32 || b == 127)
            out += cp437Utf8(b);
        else
            out += ch;
    }
    return out;
}

}  // namespace marvent
