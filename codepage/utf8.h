// UTF-8 one character at a time: the one decoder and encoder of the text that enters and leaves MARVENT.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvent {

struct Utf8Char {
    char32_t code = 0;
    std::size_t length = 1;  // bytes taken, at least 1 so that a reader always moves on
    bool valid = false;      // false for a malformed, overlong or surrogate sequence (length 1 then)
};

// The character that starts at `pos` (which must be inside `text`).
Utf8Char decodeUtf8(std::string_view text, std::size_t pos);
// Appends the UTF-8 bytes of `code` (up to U+10FFFF).
void appendUtf8(char32_t code, std::string& out);
// "U+0141": how messages name a character.
std::string codePointName(char32_t code);
// How many characters `text` holds, a malformed byte counting as one.
std::size_t utf8Length(std::string_view text);

}  // namespace marvent
