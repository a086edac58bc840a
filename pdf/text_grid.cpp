/*
 * Works out where text lines stand from the paper and the font's proportions, and writes seconds
 * as a UTC date.
 */
#include "pdf/text_grid.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace marvent {

TextGrid textGrid(const PaperSize& paper, double advance, double height, double ascent) {
    const double width = paper.width - 2 * kMargin, tall = paper.height - 2 * kMargin;
    TextGrid g;
    // The tighter direction wins: 612 by 792 paper, advance 0.6 and height 1.2 give min(11.25,
    // 9.09), so 9.09.
    g.fontSize = std::min(width / (kGridColumns * advance), tall / (kGridLines * height));
    g.advance = advance * g.fontSize;
    g.pitch = tall / kGridLines;
    // Half the pitch the font leaves free goes above the text, centring it in its line.
    g.ascent = ascent * g.fontSize + (g.pitch - height * g.fontSize) / 2;
    g.left = kMargin + (width - kGridColumns * g.advance) / 2;
    g.top = kMargin;
    return g;
}

std::string pdfDate(std::int64_t seconds) {
    using namespace std::chrono;
    const sys_seconds t{std::chrono::seconds(seconds)};
    // Rounds down, not towards zero, so -1 gives 1969-12-31T23:59:59Z.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const hh_mm_ss<std::chrono::seconds> time{t - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld:%02ld:%02ldZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<long>(time.hours().count()), static_cast<long>(time.minutes().count()),
                  static_cast<long>(time.seconds().count()));
    return text;
}

}  // namespace marvent
