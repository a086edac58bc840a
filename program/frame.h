// The box characters of code page 437 and the big frame that the title screen and the menu draw.
#pragma once

#include <string>

#include "console/console.h"

namespace marvent {

namespace box {
inline constexpr char kTopLeft = '\xDA', kTopRight = '\xBF', kBottomLeft = '\xC0', kBottomRight = '\xD9';
inline constexpr char kHorizontal = '\xC4', kVertical = '\xB3';
}  // namespace box

// corner, `width` lines, corner
std::string boxEdge(char left, int width, char right);
// Top edge at `topRow` (columns 3 to 80), then `sides` rows of side lines below it, each written as an
// 80-character run without a line end (the next run starts in column 1 of the next row).
void drawFrameTop(Console& console, int topRow, int sides);
// The frame top and sides, and the bottom edge on row 23.
void drawBigFrame(Console& console, int topRow, int sides);

}  // namespace marvent
