/*
 * Keeps a grid of coloured character cells and a cursor. Text goes through write, which picks the
 * starting row, and put, which fills one cell and advances; lineEnd moves down or scrolls. Changes
 * that show raise generation_.
 */
#include "console/screen.h"

#include "codepage/print_zones.h"

namespace marvent {

Screen::Screen() {
    clearScreen();
}

void Screen::moveTo(int row, int column) {
    row_ = row;
    column_ = column;
    ++generation_;
}

// generation_ stays as it is: the new colours reach only cells written or blanked later.
void Screen::setColours(int fg, int bg) {
    fg_ = fg;
    bg_ = bg;
}

void Screen::setColours(int fg, int bg, int border) {
    setColours(fg, bg);
    border_ = border;
    ++generation_;
}

void Screen::blankRow(int row) {
    for (Cell& c : cells_[row - 1])
        c = Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
}

void Screen::clearScreen() {
    for (int r = 1; r <= kRows; ++r) blankRow(r);
    row_ = 1;
    column_ = 1;
    ++generation_;
}

void Screen::hideKeyLabels() {
    if (labelsShown_) blankRow(kRows);
    labelsShown_ = false;
    ++generation_;
}

void Screen::lineEnd() {
    column_ = 1;
    if (row_ < kScrollRows) {
        ++row_;
    } else {
        // Row 25 is left out of the copy. A line end on row 25 also scrolls, and puts the cursor
        // on row 24.
        for (int r = 1; r < kScrollRows; ++r) cells_[r - 1] = cells_[r];
        blankRow(kScrollRows);
        row_ = kScrollRows;
    }
    ++generation_;
}

void Screen::put(std::uint8_t ch) {
    // The wrap waits for the next character, so writeLine with exactly 80 characters from column 1
    // moves down one row, not two.
    if (column_ > kColumns) lineEnd();
    cells_[row_ - 1][column_ - 1] = Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
    ++column_;
}

void Screen::write(std::string_view text) {
    if (text.empty()) return;
    const int left = column_ > kColumns ? 0 : kColumns + 1 - column_;
    // At column 71 ten cells are left, so 11 characters start on a new row; from column 1 a long
    // text wraps in put.
    if (static_cast<int>(text.size()) > left && column_ != 1) lineEnd();
    for (char c : text) put(static_cast<std::uint8_t>(c));
    ++generation_;
}

void Screen::writeLine(std::string_view text) {
    write(text);
    lineEnd();
}

void Screen::nextZone() {
    const int blanks = zoneStep(column_ - 1);
    if (blanks < 0) {
        if (column_ != 1) lineEnd();
        return;
    }
    write(std::string(blanks, ' '));
}

std::string Screen::rowText(int row) const {
    std::string s;
    s.reserve(kColumns);
    for (const Cell& c : cells_[row - 1]) s.push_back(static_cast<char>(c.ch));
    return s;
}

}  // namespace marvent
