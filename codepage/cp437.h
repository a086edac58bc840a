// Code page 437 and Unicode: every one of the 256 codes has a printable glyph (codes 0-31 and 127 their
// pictures, code 0 a blank), so no byte from the screen or the printout ever reaches a terminal or a text
// file as a control code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvent {

// The Unicode code point shown for a code page 437 code (code 0: U+0020).
char32_t cp437ToUnicode(std::uint8_t code);
// The UTF-8 bytes of that glyph (1 to 3 bytes).
std::string_view cp437Utf8(std::uint8_t code);
// Appends the UTF-8 glyphs of `bytes` (code page 437) to `out`.
void appendCp437AsUtf8(std::string_view bytes, std::string& out);
// UTF-8 text with each control code (below 32, and 127) shown as its glyph, as the screen shows it: for
// text from outside that goes to a terminal. Every other byte stays as it is.
std::string withControlGlyphs(std::string_view utf8);

// The code page 437 character a typed Unicode character stands for: printable ASCII as itself, the glyphs
// of codes 128 to 255 (and a few look-alikes of them) as their codes. Nothing for a character the code
// page lacks, nor for the pictures of the control codes, which would reach the program as control keys.
std::optional<std::uint8_t> unicodeToCp437(char32_t ch);

}  // namespace marvent
