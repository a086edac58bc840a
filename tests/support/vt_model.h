// A small terminal for tests: replays what the renderer writes (UTF-8 text, CR, LF, BS, BEL, cursor
// moves, erases and colours, with autowrap off) and records anything it does not understand, so a test
// can compare what a terminal would show with the screen model.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvent::test {

class VtModel {
  public:
    struct Cell {
        char32_t ch = U' ';
        int fg = 39;  // SGR numbers; 39 and 49 are the terminal's own colours
        int bg = 49;
    };

    // `backColourErase`: erases fill with the current background (else with the terminal's own).
    VtModel(int rows, int columns, bool backColourErase = true);

    void feed(std::string_view bytes);

    const Cell& at(int row, int column) const { return cells_[(row - 1) * columns_ + column - 1]; }
    int row = 1, column = 1;
    int bells = 0;
    // Sequences and control bytes it did not understand, and scrolls (which the renderer never wants).
    std::vector<std::string> problems;

  private:
    void put(char32_t ch);
    void csi(std::string_view params, char final);
    void erase(int fromRow, int fromColumn, int toRow, int toColumn);

    int rows_, columns_;
    bool bce_;
    std::vector<Cell> cells_;
    int fg_ = 39, bg_ = 49;
    std::string pending_;  // an escape sequence or UTF-8 character being read
};

}  // namespace marvent::test
