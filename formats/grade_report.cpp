/*
 * Draws a graded class's statistics as a PDF with cairo. drawGradeReport creates the document,
 * lets a Report draw into it and then takes the finished bytes. Report goes from the summary to
 * the scatter plot, the flagged questions and the item table, and each of these starts its pages
 * through page(), which fetches the cairo context the drawing helpers share. Charts and captions
 * are placed in points by these helpers, while the item table is set by line and column through
 * the document's drawText. Colour and line width stay set in the context from one call to the
 * next, so drawing code sets what it needs first.
 */
#include "formats/grade_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "formats/grade_tables.h"

namespace marvent {

namespace {

// Used for a single draw(). It holds references, so the analysis, the grades and the document must
// outlive it.
class Report {
  public:
    Report(const ItemAnalysis& a, const Grades& g, PdfDocument& doc)
        : a_(a), g_(g), doc_(doc), width_(doc.paper().width), height_(doc.paper().height) {}

    void draw() {
        summaryAndHistogram();
        scatter();
        flaggedChoices();
        itemTable();
        // page() closes only the page before the one it begins, so the last page is closed here,
        // before finish() is called.
        if (pages_) doc_.endPage();
    }

  private:
    // ---- drawing pieces ----

    // Text at `size` points in the font of the page, which stays the grid's for drawText.
    void text(double x, double y, const std::string& s, double size = 9) {
        // The restore brings back the font size but not the path: cairo does not save that, so the
        // current point stays at the end of the text.
        cairo_save(cr_);
        cairo_set_font_size(cr_, size);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, s.c_str());
        cairo_restore(cr_);
    }
    // The distance the pen moves over the text, not the width of its ink. It depends on the font
    // size, so callers must pass the size they then draw with.
    double advance(const std::string& s, double size) {
        cairo_save(cr_);
        cairo_set_font_size(cr_, size);
        cairo_text_extents_t e;
        cairo_text_extents(cr_, s.c_str(), &e);
        cairo_restore(cr_);
        return e.x_advance;
    }
    void textRight(double x, double y, const std::string& s, double size = 9) {
        text(x - advance(s, size), y, s, size);
    }
    void textCentred(double x, double y, const std::string& s, double size = 9) {
        text(x - advance(s, size) / 2, y, s, size);
    }
    void colour(double r, double g, double b) { cairo_set_source_rgb(cr_, r, g, b); }
    void black() { colour(0, 0, 0); }
    void line(double x1, double y1, double x2, double y2, double width = 0.6) {
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x1, y1);
        cairo_line_to(cr_, x2, y2);
        cairo_stroke(cr_);
    }
    void page(const std::string& title) {
        // The old value is tested, so nothing is closed before the first page; the count is
        // already raised when the page number is written below.
        if (pages_++) doc_.endPage();
        doc_.beginPage();
        cr_ = doc_.context();  // the font of the printed pages selected: sizes below are set on it
        black();
        text(kMargin, kMargin, "MARVENT GRADE REPORT", 8);
        textRight(width_ - kMargin, kMargin, "page " + std::to_string(pages_), 8);
        text(kMargin, kMargin + 24, title, 14);
    }
    double right() const { return width_ - kMargin; }
    double bottom() const { return height_ - kMargin; }

    // A bar chart in the box (x, y, w, h): one bar per value, each labelled below; `marked` (the right
    // choice) in green.
    void bars(double x, double y, double w, double h, const std::vector<int>& values,
              const std::vector<std::string>& labels, int marked = -1, int labelEvery = 1) {
        // The tallest bar fills the height. At least 1, so that values that are all zero do not
        // divide by zero. `values` must not be empty, and `labels` needs an entry for each value
        // that gets a label.
        const int most = std::max(1, *std::max_element(values.begin(), values.end()));
        const double step = w / values.size();
        black();
        line(x, y + h, x + w, y + h);
        line(x, y, x, y + h);
        textRight(x - 3, y + 6, std::to_string(most), 7);
        textRight(x - 3, y + h, "0", 7);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // With h = 260, a largest value of 8 and a value of 2, the bar is 65 high. y grows
            // downwards, so its top is at y + h - bh.
            const double bh = h * values[i] / most;
            // The bar takes the middle 70 % of its step, leaving 15 % free on either side.
            cairo_rectangle(cr_, x + i * step + step * 0.15, y + h - bh, step * 0.7, bh);
            if (static_cast<int>(i) == marked)
                colour(0.1, 0.45, 0.2);
            else
                colour(0.3, 0.45, 0.75);
            cairo_fill(cr_);
            black();
            if (i % labelEvery == 0) textCentred(x + (i + 0.5) * step, y + h + 10, labels[i], 7);
        }
    }

    // ---- the pages ----

    void summaryAndHistogram() {
        const TestStats& t = a_.test;
        page("Summary and scores");
        double y = kMargin + 54;
        // Each call writes one line and moves y down by 15, so the histogram below starts after
        // however many rows were written.
        const auto row = [&](const std::string& name, const std::string& value) {
            text(kMargin, y, name, 10);
            text(kMargin + 180, y, value, 10);
            y += 15;
        };
        int flagged = 0;
        for (const ItemStats& i : a_.items) flagged += !i.flags.empty();
        row("students", std::to_string(t.students));
        row("questions", std::to_string(t.questions));
        // Without questions the share is given as 0 instead of dividing by zero.
        row("mean score",
            fixed(t.mean, 2) + " (" + fixed(t.questions ? 100 * t.mean / t.questions : 0, 1) + " %)");
        row("standard deviation", fixed(std::sqrt(t.variance), 2));
        row("KR-20", t.kr20 ? fixed(*t.kr20, 2) : "none");
        row("upper and lower groups", std::to_string(t.groupSize) + " students each (27 %)");
        row("flagged questions", std::to_string(flagged));

        // Scores 0 to N, in at most 41 bars.
        const int width = std::max(1, (t.questions + 41) / 41);
        const int count = t.questions / width + 1;
        std::vector<int> values(count, 0);
        std::vector<std::string> labels(count);
        // Bar i counts the scores from i * width on: at 3 scores a bar, 7 falls into bar 2 (6 to
        // 8). The min puts a score above the number of questions into the last bar instead of
        // writing past the end.
        for (int score : g_.right) values[std::min(score / width, count - 1)]++;
        for (int i = 0; i < count; ++i)
            labels[i] = width == 1 ? std::to_string(i) : std::to_string(i * width);
        y += 20;
        text(kMargin, y,
             "Students by score" +
                 std::string(width > 1 ? " (" + std::to_string(width) + " scores a bar)" : ""),
             11);
        // Above 21 bars every second one is labelled, to keep the numbers apart.
        bars(kMargin + 25, y + 15, right() - kMargin - 25, 260, values, labels, -1, count > 21 ? 2 : 1);
        textCentred((kMargin + right()) / 2, y + 305, "right answers", 8);
        text(kMargin, y + 10, "students", 7);
    }

    void scatter() {
        page("Facility against discrimination");
        // The plot is as high as it is wide unless the page is too short; 60 points are kept below
        // it for the axis numbers, the caption and the legend.
        const double x0 = kMargin + 30, y0 = kMargin + 60, w = right() - x0,
                     h = std::min(w, bottom() - y0 - 60);
        const auto px = [&](double facility) { return x0 + facility * w; };
        // Maps 1 to the top edge and -1 to the bottom edge: 0.5 lies a quarter of the height down,
        // 0 in the middle.
        const auto py = [&](double d) { return y0 + (1 - (d + 1) / 2) * h; };
        black();
        cairo_rectangle(cr_, x0, y0, w, h);
        cairo_set_line_width(cr_, 0.6);
        cairo_stroke(cr_);
        colour(0.6, 0.6, 0.6);
        for (double f : {0.2, 0.9}) line(px(f), y0, px(f), y0 + h, 0.4);
        line(x0, py(0), x0 + w, py(0), 0.4);
        black();
        for (double f : {0.0, 0.2, 0.5, 0.9, 1.0}) textCentred(px(f), y0 + h + 12, fixed(f, 1), 7);
        for (double d : {-1.0, -0.5, 0.0, 0.5, 1.0}) textRight(x0 - 4, py(d) + 3, fixed(d, 1), 7);
        textCentred(x0 + w / 2, y0 + h + 26, "facility (share right)", 8);
        cairo_save(cr_);
        // The origin moves to the middle of the left edge before the turn, so centring at (0, 0)
        // centres the caption along the axis, reading upwards. The restore undoes both.
        cairo_translate(cr_, kMargin - 8, y0 + h / 2);
        cairo_rotate(cr_, -M_PI / 2);
        textCentred(0, 0, "discrimination (upper less lower group)", 8);
        cairo_restore(cr_);
        text(x0, y0 - 8, "each point a question, labelled by its master number", 7);
        for (const ItemStats& i : a_.items) {
            const double x = px(i.facility), y = py(i.discrimination);
            if (i.flags.empty())
                colour(0.2, 0.35, 0.7);
            else
                colour(0.8, 0.15, 0.1);
            cairo_new_path(cr_);  // no line from where the last label ended
            cairo_arc(cr_, x, y, 2.2, 0, 2 * M_PI);
            cairo_fill(cr_);
            text(x + 3, y - 3, std::to_string(i.master), 6);
        }
        black();
        text(x0, y0 + h + 44, "red: a flagged question", 8);
    }

    void flaggedChoices() {
        std::vector<const ItemStats*> flagged;
        for (const ItemStats& i : a_.items)
            if (!i.flags.empty()) flagged.push_back(&i);
        // No page has been begun yet, so a class without flagged questions gets no empty one.
        if (flagged.empty()) return;
        const double cellW = (right() - kMargin) / 2, cellH = 150;
        // Two cells a row; 700 points of room give 4 rows, so 8 questions a page. At least one
        // row, as the modulo below needs a number above zero.
        const int perPage = 2 * std::max(1, static_cast<int>((bottom() - kMargin - 50) / cellH));
        const std::vector<std::string> labels = {"A", "B", "C", "D", "E", "blank"};
        for (std::size_t k = 0; k < flagged.size(); ++k) {
            if (k % perPage == 0) page("Choices of the flagged questions");
            const ItemStats& i = *flagged[k];
            const int slot = static_cast<int>(k % perPage);
            // Cells fill from left to right, then down: slot 3 is the right cell of the second
            // row.
            const double x = kMargin + (slot % 2) * cellW, y = kMargin + 50 + (slot / 2) * cellH;
            black();
            text(x, y + 10,
                 "question " + std::to_string(i.question) + " (master " + std::to_string(i.master) + ")", 9);
            const std::string flags = flagText(i);
            // Cut after 46 characters wherever that falls, not at a blank, and at most two lines
            // are drawn; the item table wraps the flags at blanks instead.
            text(x, y + 21, flags.substr(0, 46), 6.5);
            if (flags.size() > 46) text(x, y + 29, flags.substr(46, 46), 6.5);
            // The counts stand in the order of `labels`, A to E and then blank, so there may be no
            // more than six.
            const std::vector<int> values(i.counts.begin(), i.counts.end());
            // An answer of C marks bar 2; anything outside A to E marks none.
            bars(x + 20, y + 36, cellW - 40, cellH - 70, values, labels,
                 i.answer >= 'A' && i.answer <= 'E' ? i.answer - 'A' : -1);
        }
    }

    // On the grid of the printed pages: 80 columns, 66 lines; flags that do not fit go on below.
    void itemTable() {
        constexpr int kFirst = 6;
        // The counts as wide as the class's size needs.
        const int w = std::max(4, static_cast<int>(std::to_string(a_.test.students).size()) + 2);
        char head[160];
        std::snprintf(head, sizeof head, "   q  mast   fac.  disc.  p.bis.%*s%*s%*s%*s%*s%*s  flags", w, "A",
                      w, "B", w, "C", w, "D", w, "E", w + 1, "none");
        // Past the last line, so the first question begins a page with its heading; without
        // questions no page is begun.
        int line = kGridLines + 1;
        for (const ItemStats& i : a_.items) {
            char row[160];
            // The widths match those of the heading. The strings from fixed() live until the call
            // ends, so their c_str() may be passed. A missing point-biserial leaves its column
            // blank.
            std::snprintf(row, sizeof row, "%4d %5d %6s %6s %7s%*d%*d%*d%*d%*d%*d  ", i.question, i.master,
                          fixed(i.facility, 3).c_str(), fixed(i.discrimination, 3).c_str(),
                          i.pointBiserial ? fixed(*i.pointBiserial, 3).c_str() : "", w, i.counts[0], w,
                          i.counts[1], w, i.counts[2], w, i.counts[3], w, i.counts[4], w + 1, i.counts[5]);
            const int flagColumn = static_cast<int>(std::strlen(row)) + 1;
            // The flags start right behind the row and run to the last column: with w = 4 the row
            // has 59 characters, so they start in column 60, and 80 columns leave 21 for them.
            const std::vector<std::string> flags = wrap(flagText(i), kGridColumns + 1 - flagColumn);
            const int lines = static_cast<int>(std::max<std::size_t>(flags.size(), 1));
            // A question moves to the next page as a whole, so its flags are not parted from its
            // figures. One without flags still takes a line.
            if (line + lines - 1 > kGridLines) {
                page("Item analysis");
                black();
                doc_.drawText(kFirst - 1, 1, head);
                line = kFirst;
            }
            if (i.flags.empty())
                black();
            else
                colour(0.75, 0.1, 0.05);
            doc_.drawText(line, 1, row);
            for (std::size_t f = 0; f < flags.size(); ++f)
                doc_.drawText(line + static_cast<int>(f), flagColumn, flags[f]);
            line += lines;
        }
    }

    // `text` in lines of at most `width` characters, broken at blanks.
    static std::vector<std::string> wrap(const std::string& text, int width) {
        std::vector<std::string> lines;
        std::string current;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find(' ', at);
            if (end == std::string::npos) end = text.size();
            const std::string word = text.substr(at, end - at);
            if (!current.empty() && static_cast<int>(current.size() + 1 + word.size()) > width) {
                lines.push_back(current);
                current.clear();
            }
            current += (current.empty() ? "" : " ") + word;
            at = end + 1;
        }
        if (!current.empty()) lines.push_back(current);
        // A single word longer than the width has a line to itself and is cut off here.
        for (std::string& l : lines) l = l.substr(0, width);
        return lines;
    }

    const ItemAnalysis& a_;
    const Grades& g_;
    PdfDocument& doc_;
    double width_, height_;
    // Null until the first page(), so nothing may be drawn or measured before it.
    cairo_t* cr_ = nullptr;
    // Pages begun so far, which is also the number printed on the current one.
    int pages_ = 0;
};

}  // namespace

// `error` is filled by create() or finish(); draw() itself reports nothing, so the result after it
// is that of finish().
bool drawGradeReport(const ItemAnalysis& analysis, const Grades& grades, const PdfInfo& info,
                     std::string& bytes, std::string& error) {
    auto doc = PdfDocument::create(info, error);
    if (!doc) return false;
    Report(analysis, grades, *doc).draw();
    return doc->finish(bytes, error);
}

}  // namespace marvent
