/*
 * Builds box edges and side rows as strings; the big frame is the open one with a bottom edge
 * added.
 */
#include "program/frame.h"

namespace marvent {

std::string boxEdge(char left, int width, char right) {
    return left + std::string(width, box::kHorizontal) + right;
}

void drawFrameTop(Console& console, int topRow, int sides) {
    console.writeLineAt(topRow, 3, boxEdge(box::kTopLeft, 76, box::kTopRight));
    // 2 + 1 + 76 + 1 = 80 characters, a whole row, which puts the right line under the corner in
    // column 80.
    const std::string side = std::string(2, ' ') + box::kVertical + std::string(76, ' ') + box::kVertical;
    for (int i = 0; i < sides; ++i) console.write(side);
}

void drawBigFrame(Console& console, int topRow, int sides) {
    drawFrameTop(console, topRow, sides);
    // The edge stays on row 23 whatever is passed, so the sides just meet it when topRow + sides
    // is 22.
    console.writeLineAt(23, 3, boxEdge(box::kBottomLeft, 76, box::kBottomRight));
}

}  // namespace marvent
