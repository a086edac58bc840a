// The text of the question file as Unicode, both ways, for everything that exchanges questions with other
// tools. Every byte has exactly one character and every such character exactly one byte: the code page's
// glyphs for 1 to 255 (the pictures of the control codes for 1 to 31 and 127), U+0000 for byte 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvent {

// The character that stands for a byte of the file's text.
char32_t fileByteToUnicode(std::uint8_t byte);
// The byte of the file's text that `code` stands for; nothing for a character the code page lacks.
std::optional<std::uint8_t> unicodeToFileByte(char32_t code);
// The UTF-8 form of file text.
std::string fileTextToUtf8(std::string_view bytes);

}  // namespace marvent
