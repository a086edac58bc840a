/*
 * Interprets terminal output one byte at a time and keeps the resulting grid of cells. feed
 * collects multi-byte input in pending_ until it is complete, then passes escape sequences to csi
 * and characters to put. Both work on the shared cursor and current colours, which count from one
 * character to the next. Whatever is not understood goes into problems instead of stopping the
 * replay.
 */
#include "tests/support/vt_model.h"

#include <algorithm>

namespace marvent::test {

VtModel::VtModel(int rows, int columns, bool backColourErase)
    : rows_(rows),
      columns_(columns),
      bce_(backColourErase),
      cells_(static_cast<std::size_t>(rows * columns)) {}

void VtModel::put(char32_t ch) {
    // Rows and columns count from 1: with 80 columns, row 2, column 3 is cell 82.
    Cell& c = cells_[(row - 1) * columns_ + column - 1];
    c = Cell{ch, fg_, bg_};
    column = std::min(column + 1, columns_);  // autowrap off: the last column is overwritten
}

// Clears from one position to another in reading order, both ends included. On 80 columns, (2, 5)
// to (3, 10) covers columns 5 to 80 of row 2 and 1 to 10 of row 3. The cursor stays where it is.
void VtModel::erase(int fromRow, int fromColumn, int toRow, int toColumn) {
    for (int r = fromRow; r <= toRow; ++r)
        for (int c = (r == fromRow ? fromColumn : 1); c <= (r == toRow ? toColumn : columns_); ++c)
            cells_[(r - 1) * columns_ + c - 1] = Cell{U' ', fg_, bce_ ? bg_ : 49};
}

void VtModel::csi(std::string_view params, char final) {
    // Private modes being set or reset have no effect on the grid and are accepted; other private
    // sequences are recorded.
    if (!params.empty() && params.front() == '?') {
        if (final != 'h' && final != 'l') problems.push_back("CSI " + std::string(params) + final);
        return;
    }
    // An empty parameter counts as 0: ";10" becomes {0, 10}, while no parameters at all leave the
    // list empty.
    std::vector<int> p;
    std::string cur;
    for (char c : params) {
        if (c == ';') {
            p.push_back(cur.empty() ? 0 : std::stoi(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!params.empty()) p.push_back(cur.empty() ? 0 : std::stoi(cur));
    // A parameter that is missing or 0 takes the default, so a bare 'H' goes to row 1, column 1
    // and a bare 'A' moves up one row.
    const auto arg = [&](std::size_t i, int def) { return i < p.size() && p[i] != 0 ? p[i] : def; };
    switch (final) {
        case 'H': row = std::min(arg(0, 1), rows_), column = std::min(arg(1, 1), columns_); break;
        case 'A': row = std::max(1, row - arg(0, 1)); break;
        case 'B': row = std::min(rows_, row + arg(0, 1)); break;
        case 'C': column = std::min(columns_, column + arg(0, 1)); break;
        case 'D': column = std::max(1, column - arg(0, 1)); break;
        case 'G': column = std::min(columns_, arg(0, 1)); break;
        case 'd': row = std::min(rows_, arg(0, 1)); break;
        case 'K': erase(row, column, row, columns_); break;
        case 'J':
            if (arg(0, 0) == 2)
                erase(1, 1, rows_, columns_);
            else
                erase(row, column, rows_, columns_);
            break;
        case 'm':
            if (p.empty()) p.push_back(0);
            // Parameters apply from left to right: "0;31;44" resets both colours, then sets
            // foreground 31 and background 44.
            for (int v : p) {
                if (v == 0)
                    fg_ = 39, bg_ = 49;
                else if ((v >= 30 && v <= 37) || v == 39 || (v >= 90 && v <= 97))
                    fg_ = v;
                else if ((v >= 40 && v <= 47) || v == 49 || (v >= 100 && v <= 107))
                    bg_ = v;
                else
                    problems.push_back("SGR " + std::to_string(v));
            }
            break;
        default: problems.push_back("CSI " + std::string(params) + final);
    }
}

void VtModel::feed(std::string_view bytes) {
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // pending_ survives between calls, so a sequence or character may be split across two
        // feeds.
        if (!pending_.empty()) {
            pending_ += ch;
            if (pending_[0] == '\x1b') {
                if (pending_.size() == 2 && pending_[1] == 'M') {
                    // At the top row a real terminal would scroll here; the model notes that and
                    // leaves the cells alone.
                    if (row == 1) problems.push_back("scroll down");
                    row = std::max(1, row - 1);
                    pending_.clear();
                } else if (pending_.size() >= 3 && b >= 0x40 && b <= 0x7E) {
                    // Cuts off ESC, '[' and the final byte, so ESC [ 2 J passes "2". The size test
                    // above is needed because '[' itself lies in the range of final bytes. The
                    // view points into pending_, which may be cleared only afterwards.
                    csi(std::string_view(pending_).substr(2, pending_.size() - 3), static_cast<char>(b));
                    pending_.clear();
                } else if (pending_.size() == 2 && pending_[1] != '[') {
                    problems.push_back("ESC " + std::string(1, pending_[1]));
                    pending_.clear();
                }
                continue;
            }
            const auto lead = static_cast<unsigned char>(pending_[0]);
            // The lead byte gives the length of the UTF-8 character.
            const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
            if (pending_.size() == need) {
                // The lead byte's payload bits come first, then six bits from each further byte:
                // E2 94 80 gives 2, then 0x94, then U+2500.
                char32_t cp = lead & (need == 2 ? 0x1F : need == 3 ? 0x0F : 0x07);
                for (std::size_t i = 1; i < need; ++i)
                    cp = (cp << 6) | (static_cast<unsigned char>(pending_[i]) & 0x3F);
                pending_.clear();
                put(cp);
            }
            continue;
        }
        // Bytes 0x80 to 0xBF cannot start a character, so a stray one ends up among the problems
        // below.
        if (b == 0x1b || b >= 0xC0) {
            pending_ = ch;
        } else if (b == '\r') {
            column = 1;
        } else if (b == '\n') {
            if (row == rows_) problems.push_back("scroll up");
            // A line feed keeps the column; it takes a CR to return to column 1.
            row = std::min(rows_, row + 1);
        } else if (b == '\b') {
            column = std::max(1, column - 1);
        } else if (b == '\a') {
            ++bells;
        } else if (b < 0x20 || b == 0x7F || b >= 0x80) {
            problems.push_back("control byte " + std::to_string(b));
        } else {
            put(b);
        }
    }
}

}  // namespace marvent::test
