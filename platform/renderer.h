// Brings a terminal from what it shows to the 80x25 screen model: only the cells that look different,
// one cursor move per run of them (or a rewrite of a short unchanged gap when that is fewer bytes), a
// colour sequence only where the colours change, each glyph as UTF-8, and the cursor at the model's
// cursor. The 80x25 screen stands at the top-left; in a larger terminal the surround has the border
// colour; a smaller one shows a notice instead. Pure: bytes go to a string, the caller writes them.
#pragma once

#include <array>
#include <string>

#include "console/screen.h"

namespace marvent {

// Shown in place of the screen by a terminal smaller than 80x25, with the terminal's size below it.
inline constexpr const char* kSmallTerminalNotice = "Make the window at least 80x25, or press F10 to leave";

// What the terminal is to show: the model's cells, its cursor (column 81 shown in column 80) and border.
struct Frame {
    std::array<Cell, kRows * kColumns> cells{};
    int cursorRow = 1;
    int cursorColumn = 1;  // 1 to 80
    int border = -1;       // -1: the terminal's own background

    Cell& at(int row, int column) { return cells[(row - 1) * kColumns + column - 1]; }
    const Cell& at(int row, int column) const { return cells[(row - 1) * kColumns + column - 1]; }
    static Frame of(const Screen& screen);
};

// SGR parameters of the palette colours (palette 0-7 is black, blue, green, cyan, red, magenta, brown,
// white; 8-15 their bright forms).
int foregroundSgr(int colour);
int backgroundSgr(int colour);  // -1: the terminal's default background

class Renderer {
  public:
    // `backColourErase`: erasing fills with the current background (most terminals); without it,
    // coloured blanks are written as blanks.
    explicit Renderer(bool backColourErase = true);

    // The terminal's size. The next render repaints everything.
    void resize(int rows, int columns);
    // What the terminal shows is no longer known (after it was suspended or reset).
    void invalidate();
    bool fits() const { return rows_ >= kRows && columns_ >= kColumns; }

    // Appends the bytes that make the terminal show `frame`.
    void render(const Frame& frame, std::string& out);

  private:
    static constexpr int kAnyColour = -3;

    Cell& shown(int row, int column) { return shown_[(row - 1) * kColumns + column - 1]; }
    bool surround() const { return rows_ > kRows || columns_ > kColumns; }
    void renderFrame(const Frame& frame, std::string& out);
    int changedCells(const Frame& frame) const;
    void repaintBase(const Frame& frame, std::string& out);
    void renderRow(const Frame& frame, int row, std::string& out);
    void writeCell(const Frame& frame, int row, int column, std::string& out);
    void setColours(int fg, int bg, std::string& out);
    void moveTo(int row, int column, std::string& out);
    void paintSurround(int border, std::string& out);
    void showNotice(std::string& out);

    bool backColourErase_;
    int rows_ = kRows;
    int columns_ = kColumns;
    bool valid_ = false;   // shown_ and shownBorder_ hold what the terminal shows
    bool notice_ = false;  // the too-small notice is on the terminal
    std::array<Cell, kRows * kColumns> shown_{};
    int shownBorder_ = -1;
    int cursorRow_ = 0, cursorColumn_ = 0;  // 0: not known
    int fg_, bg_;                           // the colours the terminal writes with now
};

}  // namespace marvent
