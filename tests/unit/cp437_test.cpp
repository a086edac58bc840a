// Code page 437 and Unicode: the glyph of every code, and typed characters back to codes.
#include "codepage/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace marvent {
namespace {

// Codes 1 to 31 and 127 stand for pictures here, not control characters: 13 gives U+266A, a note.
// Code 0 shows as a blank, like 32.
TEST(Cp437, GlyphsOfTheCodesTheProgramShows) {
    const std::pair<int, char32_t> cases[] = {
        {0, U' '},        {1, U'\u263A'},   {13, U'\u266A'},  {27, U'\u2190'},  {32, U' '},
        {65, U'A'},       {126, U'~'},      {127, U'\u2302'}, {128, U'\u00C7'}, {130, U'\u00E9'},
        {176, U'\u2591'}, {179, U'\u2502'}, {191, U'\u2510'}, {192, U'\u2514'}, {196, U'\u2500'},
        {217, U'\u2518'}, {218, U'\u250C'}, {225, U'\u00DF'}, {227, U'\u03C0'}, {254, U'\u25A0'},
        {255, U'\u00A0'},
    };
    // The code is held as an int so that a failure prints a number; a uint8_t would print as a
    // character.
    for (auto [code, cp] : cases) EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), cp) << code;
    EXPECT_EQ(cp437Utf8(196), "\xE2\x94\x80");
    EXPECT_EQ(cp437Utf8('A'), "A");
}

TEST(Cp437, EveryCodeIsOnePrintableGlyph) {
    std::set<char32_t> seen;
    for (int c = 0; c < 256; ++c) {
        const char32_t cp = cp437ToUnicode(static_cast<std::uint8_t>(c));
        EXPECT_GE(cp, 0x20u) << c;
        // Shuts out DEL and the C1 controls; the bound stops short of 0xA0 because code 255 is
        // that no-break space.
        EXPECT_FALSE(cp >= 0x7F && cp < 0xA0) << c;
        // Code 0 shares the blank with code 32, so inserting it too would make 32 look like a
        // duplicate.
        if (c != 0) {
            EXPECT_TRUE(seen.insert(cp).second) << "two codes share a glyph: " << c;
        }
        for (char b : cp437Utf8(static_cast<std::uint8_t>(c)))
            EXPECT_GE(static_cast<unsigned char>(b), 0x20) << c;
    }
    std::string all;
    appendCp437AsUtf8(std::string("\x01\xC4"), all);
    EXPECT_EQ(all, "\xE2\x98\xBA\xE2\x94\x80");
}

TEST(Cp437, TypedCharactersMapBackToTheirCodes) {
    for (int c = 32; c < 256; ++c) {
        // Code 127 is a picture that the way back refuses; the loop below checks it with the
        // others.
        if (c == 127) continue;
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c))), c) << c;
    }
    // The pictures of the control codes would reach the program as control keys: refused.
    for (int c : {1, 7, 13, 27, 31, 127})
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(c))), std::nullopt) << c;
    EXPECT_EQ(unicodeToCp437(U'\u20AC'), std::nullopt);  // €
    EXPECT_EQ(unicodeToCp437(U'\u03BC'), 0xE6);          // Greek mu for the micro sign
    EXPECT_EQ(unicodeToCp437(U'\t'), std::nullopt);
}

}  // namespace
}  // namespace marvent
