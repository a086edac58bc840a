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
// Top edge at `topRow` (columns 3 to 80), `sides` rows of side lines below it written as 80-character runs
// without line ends, bottom edge on row 23.
void drawBigFrame(Console& console, int topRow, int sides);

}  // namespace marvent
