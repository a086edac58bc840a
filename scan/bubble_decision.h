// What a row of bubbles says, decided against the page's own marks rather than by a fixed cut alone. A
// bubble's darkness is first taken less the page's blank bubbles of the same letter (the printed ring and
// letter); the page's marked level (the median of its clearly marked bubbles) then sets the two cuts
// between blank, doubtful and marked. A row is its one marked bubble, blank, MULTI (two or more marked)
// or DOUBT (a bubble between the cuts: a light mark, an erasure's residue, a second mark close to the
// first).
#pragma once

#include <string>
#include <vector>

namespace marvent {

struct Cuts {
    double blank = 0.12;   // at or below: blank
    double marked = 0.28;  // at or above: marked
};

// Per letter (the index of a bubble in its row), the darkness of a blank bubble on the page: the median
// of the rows' bubbles of that letter, each row's darkest left out.
std::vector<double> blankLevels(const std::vector<std::vector<double>>& rows, int letters);

// The cuts for a page whose bubbles, less their blank levels, are `rows`.
Cuts pageCuts(const std::vector<std::vector<double>>& rows);

struct RowReading {
    enum Kind { Blank, Marked, Multi, Doubt } kind = Blank;
    int choice = -1;     // Marked: the bubble, from 0
    std::string reason;  // Doubt: why, in words
};

// The row `excess` (darkness less the blank levels) decided with `cuts`.
RowReading decideRow(const std::vector<double>& excess, const Cuts& cuts);

}  // namespace marvent
