// What every screen of a sitting shares: the program's colours, a box across the top with the screen's
// title and a box across the bottom with the keys, keys read so that F10 acts at once, and outside text
// made fit for the screen.
#pragma once

#include <string>
#include <string_view>

#include "console/console.h"

namespace marvent {

namespace colours {
inline constexpr int kText = 15, kBack = 1;     // bright white on blue
inline constexpr int kFrame = 13;               // the frames: light magenta
inline constexpr int kHint = 10;                // the keys: light green
inline constexpr int kMarkFg = 0, kMarkBg = 7;  // a field, an unanswered question: black on white
}  // namespace colours

// Clears the screen in the text colours.
void clearTakeScreen(Console& c);
// Rows 1 to 3: a box from column 3 to 80, `left` from column 5 and `right` ending in column 78.
void drawTitleBox(Console& c, std::string_view left, std::string_view right = {});
// Rows 21 to 23: the same box, holding the keys of the screen in the hint colour.
void drawHintBox(Console& c, std::string_view keys);
// `text` from `column` of `row` in the text colours, with no line end.
void writeText(Console& c, int row, int column, std::string_view text);
// `text` in the colours of a field or a mark.
void writeMarked(Console& c, int row, int column, std::string_view text);

// The next key, waiting for it; a pending F10 acts here at once.
Key readKey(Console& c);
// UTF-8 text from outside (a message, a file name) as screen characters: each character in its code page
// 437 form, '?' for one it lacks and for a control character; cut to `width` characters.
std::string screenText(std::string_view utf8, std::size_t width);

}  // namespace marvent
