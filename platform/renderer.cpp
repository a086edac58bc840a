#include "platform/renderer.h"

#include <algorithm>
#include <vector>

#include "codepage/cp437.h"
#include "platform/cursor_moves.h"

namespace marvent {

namespace {

constexpr int kUnknown = -2;                       // a colour the terminal may or may not be set to
constexpr int kDefault = -1;                       // the terminal's own colour
constexpr std::uint8_t kDefaultBackground = 0xFF;  // a shown cell in the terminal's own background
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kLongestGap = 10;  // unchanged cells worth rewriting instead of a move

bool blank(const Cell& c) {
    return c.ch == ' ' || c.ch == 0;
}

// Whether a person sees the same: a blank's foreground does not show.
bool looksSame(const Cell& a, const Cell& b) {
    return a.bg == b.bg && (blank(a) && blank(b) ? true : a.ch == b.ch && a.fg == b.fg);
}

// `text` broken into lines of at most `width` characters: at its line ends, at blanks, and inside a word
// longer than a line.
std::vector<std::string> wrapWords(const std::string& text, int width) {
    const std::size_t w = static_cast<std::size_t>(std::max(width, 1));
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string line;
        std::size_t at = start;
        while (at < end) {
            const std::size_t blank = std::min(text.find(' ', at), end);
            std::string word = text.substr(at, blank - at);
            at = blank + 1;
            if (!line.empty() && line.size() + 1 + word.size() > w) {
                lines.push_back(line);
                line.clear();
            }
            if (!line.empty()) line += ' ';
            line += word;
            while (line.size() > w) {
                lines.push_back(line.substr(0, w));
                line.erase(0, w);
            }
        }
        lines.push_back(line);
        if (end >= text.size()) return lines;
        start = end + 1;
    }
}

}  // namespace

int foregroundSgr(int colour) {
    if (colour < 0) return 39;
    return (colour < 8 ? 30 : 90) + kAnsi[colour & 7];
}

int backgroundSgr(int colour) {
    if (colour < 0) return 49;
    return (colour < 8 ? 40 : 100) + kAnsi[colour & 7];
}

Frame Frame::of(const Screen& screen) {
    Frame f;
    for (int r = 1; r <= kRows; ++r) {
        for (int c = 1; c <= kColumns; ++c) {
            const Cell& cell = screen.cell(r, c);
            f.at(r, c) = Cell{cell.ch, static_cast<std::uint8_t>(cell.fg & 15),
                              static_cast<std::uint8_t>(cell.bg & 7)};
        }
    }
    f.cursorRow = screen.cursorRow();
    f.cursorColumn = std::min(screen.cursorColumn(), kColumns);
    f.border = screen.border() < 0 ? -1 : screen.border() & 15;
    return f;
}

Renderer::Renderer(bool backColourErase) : backColourErase_(backColourErase), fg_(kUnknown), bg_(kUnknown) {}

void Renderer::resize(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    invalidate();
}

void Renderer::invalidate() {
    valid_ = false;
    notice_ = false;
    cursorRow_ = cursorColumn_ = 0;
    fg_ = bg_ = kUnknown;
}

void Renderer::setColours(int fg, int bg, std::string& out) {
    std::string params;
    if (fg != kAnyColour && fg != fg_) {
        params = std::to_string(foregroundSgr(fg));
        fg_ = fg;
    }
    if (bg != bg_) {
        if (!params.empty()) params += ';';
        params += std::to_string(backgroundSgr(bg));
        bg_ = bg;
    }
    if (!params.empty()) out += "\x1b[" + params + "m";
}

void Renderer::moveTo(int row, int column, std::string& out) {
    if (row == cursorRow_ && column == cursorColumn_) return;
    out += cursorMove(cursorRow_, cursorColumn_, row, column);
    cursorRow_ = row;
    cursorColumn_ = column;
}

void Renderer::writeCell(const Frame& frame, int row, int column, std::string& out) {
    const Cell& want = frame.at(row, column);
    if (bg_ != want.bg || (!blank(want) && fg_ != want.fg)) {
        int fg = blank(want) ? kAnyColour : want.fg;
        if (fg == kAnyColour) {
            // A blank takes any foreground: set the one the next character of this run needs, if any.
            for (int c = column + 1; c <= kColumns; ++c) {
                const Cell& next = frame.at(row, c);
                if (looksSame(shown(row, c), next) || next.bg != want.bg) break;
                if (!blank(next)) {
                    if (next.fg != fg_) fg = next.fg;
                    break;
                }
            }
        }
        setColours(fg, want.bg, out);
    }
    out += cp437Utf8(want.ch);
    shown(row, column) = want;
    // At the terminal's last column the cursor stays put (autowrap is off); take no chances on it.
    if (++cursorColumn_ > columns_) cursorRow_ = cursorColumn_ = 0;
}

void Renderer::renderRow(const Frame& frame, int row, std::string& out) {
    for (int c = 1; c <= kColumns; ++c) {
        if (looksSame(shown(row, c), frame.at(row, c))) continue;
        if (cursorRow_ == row && cursorColumn_ > 0 && cursorColumn_ < c && c - cursorColumn_ <= kLongestGap) {
            // Rewrite the unchanged gap when that costs fewer bytes than moving over it.
            const int fg = fg_, bg = bg_, from = cursorColumn_;
            std::string rewrite;
            for (int g = from; g < c; ++g) writeCell(frame, row, g, rewrite);
            const std::string move = cursorMove(row, from, row, c);
            if (rewrite.size() <= move.size()) {
                out += rewrite;
            } else {
                fg_ = fg, bg_ = bg;
                out += move;
                cursorColumn_ = c;
            }
        } else {
            moveTo(row, c, out);
        }
        writeCell(frame, row, c, out);
    }
}

void Renderer::repaintBase(const Frame& frame, std::string& out) {
    notice_ = false;
    if (backColourErase_) {
        // Clear in the frame's most common background, so that only the other cells need writing.
        int count[8] = {};
        for (const Cell& c : frame.cells) ++count[c.bg & 7];
        const auto bg = static_cast<std::uint8_t>(std::max_element(count, count + 8) - count);
        setColours(kAnyColour, bg, out);
        out += "\x1b[2J";
        shown_.fill(Cell{' ', 7, bg});
        shownBorder_ = bg;
    } else {
        out += "\x1b[0m\x1b[2J";
        fg_ = bg_ = kDefault;
        shown_.fill(Cell{' ', 7, kDefaultBackground});
        shownBorder_ = -1;
    }
    if (!surround()) shownBorder_ = frame.border;
    valid_ = true;
}

void Renderer::paintSurround(int border, std::string& out) {
    shownBorder_ = border;
    if (!surround()) return;
    setColours(kAnyColour, border, out);
    if (backColourErase_) {
        if (columns_ > kColumns) {
            for (int r = 1; r <= kRows; ++r) {
                moveTo(r, kColumns + 1, out);
                out += "\x1b[K";
            }
        }
        if (rows_ > kRows) {
            moveTo(kRows + 1, 1, out);
            out += "\x1b[J";
        }
        return;
    }
    for (int r = 1; r <= rows_; ++r) {
        const int from = r <= kRows ? kColumns + 1 : 1;
        if (from > columns_) continue;
        moveTo(r, from, out);
        out.append(static_cast<std::size_t>(columns_ - from + 1), ' ');
        cursorRow_ = cursorColumn_ = 0;
    }
}

void Renderer::showNotice(std::string& out) {
    out += "\x1b[0m\x1b[H\x1b[2J";
    // The terminal does not wrap (auto-margin is off while the program runs): the lines are broken here.
    const std::string size = "This one is " + std::to_string(columns_) + "x" + std::to_string(rows_) + ".";
    const std::vector<std::string> lines =
        wrapWords(std::string(kSmallTerminalNotice) + "\n" + size, columns_);
    for (int row = 0; row < static_cast<int>(lines.size()) && row < rows_; ++row) {
        if (row > 0) out += "\r\n";  // never below the last row, which would scroll
        out += lines[static_cast<std::size_t>(row)];
    }
    fg_ = bg_ = kDefault;
    cursorRow_ = cursorColumn_ = 0;
    valid_ = false;
    notice_ = true;
}

void Renderer::render(const Frame& frame, std::string& out) {
    if (!fits()) {
        if (!notice_) showNotice(out);
        return;
    }
    if (valid_ && backColourErase_ && changedCells(frame) > kRows * kColumns / 4) {
        // Much of the screen changes (a new screen in another colour): clearing it first in the new
        // background and writing only what differs from that may be fewer bytes. Take the shorter.
        Renderer cleared = *this;
        cleared.valid_ = false;
        std::string viaClear;
        cleared.renderFrame(frame, viaClear);
        std::string viaDiff;
        renderFrame(frame, viaDiff);
        if (viaClear.size() < viaDiff.size()) {
            *this = cleared;
            out += viaClear;
        } else {
            out += viaDiff;
        }
        return;
    }
    renderFrame(frame, out);
}

void Renderer::renderFrame(const Frame& frame, std::string& out) {
    if (!valid_) repaintBase(frame, out);
    for (int r = 1; r <= kRows; ++r) renderRow(frame, r, out);
    if (frame.border != shownBorder_) paintSurround(frame.border, out);
    moveTo(frame.cursorRow, frame.cursorColumn, out);
}

int Renderer::changedCells(const Frame& frame) const {
    int n = 0;
    for (std::size_t i = 0; i < shown_.size(); ++i) n += !looksSame(shown_[i], frame.cells[i]);
    return n;
}

}  // namespace marvent
