/*
 * Builds each possible way to move the cursor as a string and keeps the shortest. cursorMove()
 * starts from the absolute move and tries two rivals against it: a vertical part followed by a
 * horizontal part, and the same after a carriage return. Both parts come from helpers that make
 * the same kind of choice along one axis.
 */
#include "platform/cursor_moves.h"

namespace marvent {

namespace {

// A count of 1 is the default of these sequences, so it is left out: one row up is ESC [ A, 3
// bytes.
std::string csi(int n, char final, bool omitOne = true) {
    std::string s = "\x1b[";
    if (!(omitOne && n == 1)) s += std::to_string(n);
    s += final;
    return s;
}

// On a tie the first argument wins. The result refers to an argument, so callers copy it before
// temporaries die.
const std::string& shorter(const std::string& a, const std::string& b) {
    return b.size() < a.size() ? b : a;
}

std::string vertical(int from, int to) {
    if (from == to) return {};
    const std::string absolute = csi(to, 'd');
    if (to > from) {
        const int n = to - from;
        // LF goes straight down here (raw output) and never scrolls: the target row is on the screen.
        return shorter(shorter(std::string(static_cast<std::size_t>(n), '\n'), csi(n, 'B')), absolute);
    }
    const int n = from - to;
    std::string reverse;
    // At most four RI are built; a longer distance fails the length check below and drops them.
    for (int i = 0; i < n && reverse.size() < 8; ++i) reverse += "\x1bM";
    if (reverse.size() != static_cast<std::size_t>(2 * n)) reverse.clear();
    std::string best = shorter(csi(n, 'A'), absolute);
    return reverse.empty() ? best : shorter(best, reverse);
}

std::string horizontal(int from, int to) {
    if (from == to) return {};
    const std::string absolute = csi(to, 'G');
    if (to > from) return shorter(csi(to - from, 'C'), absolute);
    const int n = from - to;
    std::string best = shorter(csi(n, 'D'), absolute);
    if (n < static_cast<int>(best.size())) best = std::string(static_cast<std::size_t>(n), '\b');
    return best;
}

}  // namespace

std::string cursorMove(int fromRow, int fromColumn, int toRow, int toColumn) {
    std::string best = "\x1b[";
    if (toRow != 1 || toColumn != 1) best += std::to_string(toRow);
    if (toColumn != 1) {
        best += ';';
        best += std::to_string(toColumn);
    }
    best += 'H';
    if (fromRow <= 0 || fromColumn <= 0) return best;
    const std::string v = vertical(fromRow, toRow);
    best = shorter(best, v + horizontal(fromColumn, toColumn));
    // From row 5, column 10 to row 6, column 1, CR LF takes 2 bytes where the absolute move takes
    // 4.
    if (fromColumn != 1) best = shorter(best, "\r" + v + horizontal(1, toColumn));
    return best;
}

}  // namespace marvent
