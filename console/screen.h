// The 80x25 character screen: cells of a code page 437 byte and two colour numbers, the cursor with its
// past-the-end column 81, and the fit, wrap and scroll rules by which every text reaches the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvent {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kScrollRows = 24;  // rows 1 to 24 scroll; row 25 never does

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

class Screen {
  public:
    Screen();

    // Positions are 1-based. The caller checks the range (Console::moveTo reports bad positions).
    void moveTo(int row, int column);
    void setColours(int fg, int bg);
    void setColours(int fg, int bg, int border);
    void clearScreen();
    void hideKeyLabels();
    void write(std::string_view text);
    void writeLine(std::string_view text = {});
    void lineEnd();
    void nextZone();

    const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The characters of a row as text (code page 437 bytes), 80 of them.
    std::string rowText(int row) const;
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }  // 1 to 81
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    int border() const { return border_; }  // -1 until a call sets it
    bool keyLabelsShown() const { return labelsShown_; }
    // Counts every change of the model, so a renderer can skip a present when nothing changed.
    std::uint64_t generation() const { return generation_; }

  private:
    void put(std::uint8_t ch);
    void blankRow(int row);

    std::array<std::array<Cell, kColumns>, kRows> cells_{};
    int row_ = 1;
    int column_ = 1;
    int fg_ = 7;
    int bg_ = 0;
    int border_ = -1;
    bool labelsShown_ = true;
    std::uint64_t generation_ = 0;
};

}  // namespace marvent
