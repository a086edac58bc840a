// The grid of printed pages: 80 columns and 66 lines within half-inch margins, set in the one font of
// printed pages at the size at which they fit the paper; and the dates of a PDF.
#pragma once

#include <cstdint>
#include <string>

#include "pdf/paper_size.h"

namespace marvent {

inline constexpr int kGridColumns = 80;
inline constexpr int kGridLines = 66;
inline constexpr double kMargin = 36;  // half an inch, in points

// Where the lines of a page stand, in points from the page's top left corner.
struct TextGrid {
    double left = 0, top = 0;  // the top left corner of column 1 of line 1
    double advance = 0;        // one column
    double pitch = 0;          // one line
    double fontSize = 0;
    double ascent = 0;  // from the top of a line down to its baseline
    double x(int column) const { return left + (column - 1) * advance; }
    double lineTop(int line) const { return top + (line - 1) * pitch; }
    double baseline(int line) const { return lineTop(line) + ascent; }
};

// The grid of a paper for a font whose glyphs are `advance` wide and whose lines are `height` high at a
// size of 1: the one size at which 80 columns and 66 lines fit within the margins; the lines spread over
// the height, the columns centred across the width.
TextGrid textGrid(const PaperSize& paper, double advance, double height, double ascent);

// A date as cairo takes it for the document's dates (YYYY-MM-DDThh:mm:ssZ), `seconds` after 1970 UTC.
std::string pdfDate(std::int64_t seconds);

}  // namespace marvent
