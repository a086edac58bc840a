/*
 * Draws the frames and text of the sitting's screens and reads their keys. The drawing functions
 * set the colours they need and end in the text colours, so callers have nothing to restore. Both
 * boxes come from drawBox, and screenText turns UTF-8 into bytes for the cells.
 */
#include "take/take_screen.h"

#include "codepage/file_text.h"
#include "codepage/utf8.h"
#include "program/frame.h"

namespace marvent {

namespace {

constexpr int kBoxWidth = 76;  // between the corners, columns 4 to 79

// Fills rows top to top + 2. `right` is placed by its length: 17 characters run from column 62 to
// 78. Neither text is cut, so both must fit between the sides.
void drawBox(Console& c, int top, int fg, std::string_view left, std::string_view right) {
    c.setColours(colours::kFrame, colours::kBack);
    c.writeAt(top, 3, boxEdge(box::kTopLeft, kBoxWidth, box::kTopRight));
    c.writeAt(top + 1, 3, std::string(1, box::kVertical));
    c.writeAt(top + 1, 80, std::string(1, box::kVertical));
    c.writeAt(top + 2, 3, boxEdge(box::kBottomLeft, kBoxWidth, box::kBottomRight));
    c.setColours(fg, colours::kBack);
    if (!left.empty()) c.writeAt(top + 1, 5, left);
    if (!right.empty()) c.writeAt(top + 1, 79 - static_cast<int>(right.size()), right);
    c.setColours(colours::kText, colours::kBack);
}

}  // namespace

void clearTakeScreen(Console& c) {
    c.setColours(colours::kText, colours::kBack, colours::kBack);
    c.clearScreen();
}

void drawTitleBox(Console& c, std::string_view left, std::string_view right) {
    drawBox(c, 1, colours::kText, left, right);
}

void drawHintBox(Console& c, std::string_view keys) {
    drawBox(c, 21, colours::kHint, keys, {});
}

void writeText(Console& c, int row, int column, std::string_view text) {
    c.setColours(colours::kText, colours::kBack);
    c.writeAt(row, column, text);
}

void writeMarked(Console& c, int row, int column, std::string_view text) {
    c.setColours(colours::kMarkFg, colours::kMarkBg);
    c.writeAt(row, column, text);
    c.setColours(colours::kText, colours::kBack);
}

Key readKey(Console& c) {
    std::optional<Key> k;
    while (!k) k = c.pollKey();
    return *k;
}

std::string screenText(std::string_view utf8, std::size_t width) {
    std::string out;
    // Each character read adds exactly one byte, so the size of `out` is the width on the screen.
    for (std::size_t pos = 0; pos < utf8.size() && out.size() < width;) {
        const Utf8Char ch = decodeUtf8(utf8, pos);
        pos += ch.length;
        const auto byte = ch.valid ? unicodeToFileByte(ch.code) : std::nullopt;
        out += byte && *byte >= 32 && *byte != 127 ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace marvent
