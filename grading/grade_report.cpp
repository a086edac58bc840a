/*
 * Draws a graded class as a paged PDF with cairo: text, bar charts and a scatter chart.
 * drawGradeReport runs a Report twice over the same figures, first into a discarded document to
 * learn the page count, then into the one whose bytes it returns. Sections open their pages
 * through page(), which also fetches the cairo context that the drawing pieces share, so nothing
 * can be drawn before it. A section tracks its place as a y that grows down the page. Text widths
 * come from character counts, which works because the font is monospaced.
 */
#include "grading/grade_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grading/chart_labels.h"
#include "grading/grade_tables.h"
#include "quiz/answer_letter.h"

namespace marvent {

namespace {

constexpr double kAdvance = 0.6020508;  // DejaVu Sans Mono's glyphs, times the size
constexpr double kBody = 9;             // the size of running text

// "1 student", "2 students".
std::string count(long long n, const std::string& one, const std::string& many) {
    // Only exactly 1 takes the singular, so 0 gives "0 students".
    return std::to_string(n) + std::string(" ") + (n == 1 ? one : many);
}

// A step for an axis up to `most`: 1, 2 or 5 times a power of ten, giving at most about six ticks.
int axisStep(int most) {
    // Integer division decides. For 13, step 1 gives 13 and step 2 gives 6, so the step is 2; for
    // 30 the steps 1 and 2 give 30 and 15, and 5 gives 6. The outer loop needs no bound, because
    // the quotient shrinks as the power grows.
    for (int power = 1;; power *= 10)
        for (int f : {1, 2, 5})
            if (most / (f * power) <= 6) return f * power;
}

// `text` cut to `width` characters (UTF-8), an ellipsis marking a cut.
std::string fitted(const std::string& text, std::size_t width) {
    // `chars` counts the characters begun so far and `at` is a byte offset, so a cut falls on the
    // first byte of a character and never inside one.
    std::size_t chars = 0, at = 0;
    for (; at < text.size(); ++at) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
        // Here `at` starts the last character that fits. If it is also the last of the text, the
        // text fits whole; otherwise its place goes to the ellipsis. With width 5, "abcde" comes
        // back unchanged and "abcdef" becomes "abcd…".
        if (chars++ == width - 1) {
            std::size_t rest = 0;
            for (std::size_t i = at; i < text.size(); ++i)
                rest += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
            if (rest > 1) return text.substr(0, at) + "\u2026";
        }
    }
    return text;
}

// `text` in lines of at most `width` characters, broken at blanks.
std::vector<std::string> wrap(const std::string& text, std::size_t width) {
    // Words are gathered greedily: with width 5, "ab cd ef" gives "ab cd" and "ef". A word longer
    // than the width is not split but gets a line of its own that runs over. Empty text gives no
    // lines at all, which callers that count lines must allow for.
    std::vector<std::string> lines;
    std::string current;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(at, end - at);
        // The 1 is the blank that would join the word to the line. An empty line takes the word
        // whatever its length, so the loop always moves on.
        if (!current.empty() && current.size() + 1 + word.size() > width) {
            lines.push_back(current);
            current.clear();
        }
        current += (current.empty() ? "" : " ") + word;
        at = end + 1;
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}

// One Report draws one document, and draw() is meant to be called once, since pages_ and cr_ carry
// over from section to section. The analysis, the grades, the class and the document are held by
// reference and must outlive it.
class Report {
  public:
    Report(const ItemAnalysis& a, const Grades& g, const ReportClass& c, PdfDocument& doc, int total)
        : a_(a),
          g_(g),
          c_(c),
          doc_(doc),
          width_(doc.paper().width),
          height_(doc.paper().height),
          total_(total) {}

    // The pages drawn; with a total of 0 the page numbers say "of ?" (the counting pass).
    int draw() {
        // The sections run in the order of the finished pages. Each begins on a new page;
        // classList, questionTable and flaggedChoices add none when they have no rows.
        glance();
        classList();
        chart();
        questionTable();
        flaggedChoices();
        // page() closes a page only when it opens the next one, so the last page is closed here.
        if (pages_) doc_.endPage();
        return pages_;
    }

  private:
    // ---- drawing pieces ----

    void text(double x, double y, const std::string& s, double size = kBody) {
        // The save and restore keep the font size local to this call. The colour is whatever the
        // caller set last.
        cairo_save(cr_);
        cairo_set_font_size(cr_, size);
        cairo_move_to(cr_, x, y);
        cairo_show_text(cr_, s.c_str());
        cairo_restore(cr_);
    }
    // The width of `s` in the units of the page. Continuation bytes are skipped as in fitted, so
    // an accented letter counts once: four characters at size 10 are about 24.1 wide.
    static double advance(const std::string& s, double size) {
        std::size_t chars = 0;
        for (char ch : s) chars += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
        return static_cast<double>(chars) * size * kAdvance;
    }
    void textRight(double x, double y, const std::string& s, double size = kBody) {
        text(x - advance(s, size), y, s, size);
    }
    void textCentred(double x, double y, const std::string& s, double size = kBody) {
        text(x - advance(s, size) / 2, y, s, size);
    }
    // Lines of running text from `y`, each `size` * 1.35 below the last; the y after them.
    double paragraph(double x, double y, const std::string& s, double width, double size = kBody) {
        // The width is turned into whole characters: 400 at size 9 is 400 / 5.418, so lines of up
        // to 73. The returned y is the baseline for whatever follows, already one line below the
        // last one drawn.
        for (const std::string& l : wrap(s, static_cast<std::size_t>(width / (size * kAdvance)))) {
            text(x, y, l, size);
            y += size * 1.35;
        }
        return y;
    }
    // A colour stays set until the next one is chosen, and text, lines, boxes and dots all use it.
    // Code that draws in colour therefore goes back to black() before its next plain text.
    void colour(double r, double g, double b) { cairo_set_source_rgb(cr_, r, g, b); }
    void black() { colour(0, 0, 0); }
    void blue() { colour(0.2, 0.35, 0.7); }
    void red() { colour(0.8, 0.15, 0.1); }
    void green() { colour(0.1, 0.5, 0.2); }
    void grey() { colour(0.6, 0.6, 0.6); }
    void line(double x1, double y1, double x2, double y2, double width = 0.6) {
        cairo_new_path(cr_);
        cairo_set_line_width(cr_, width);
        cairo_move_to(cr_, x1, y1);
        cairo_line_to(cr_, x2, y2);
        cairo_stroke(cr_);
    }
    void box(double x, double y, double w, double h) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, x, y, w, h);
        cairo_fill(cr_);
    }
    void dotAt(double x, double y) {
        // Showing text leaves a current point behind, and cairo_restore does not remove it because
        // the path is not part of the saved state. Without a new path the arc would be joined to
        // that point by a straight line.
        cairo_new_path(cr_);
        cairo_arc(cr_, x, y, 2.2, 0, 2 * M_PI);
        cairo_fill(cr_);
    }
    // A new page: the subject and "page N of M" at the top, then its title. The y below the title.
    double page(const std::string& title) {
        // pages_ is 0 only before the first page, when there is none to close. Afterwards it is
        // the number of the page being drawn.
        if (pages_++) doc_.endPage();
        doc_.beginPage();
        // The context is fetched anew for each page, and every drawing piece uses it from here on.
        cr_ = doc_.context();
        black();
        text(kMargin, kMargin,
             std::string("GRADE REPORT") + (c_.subject.empty() ? "" : std::string("  ") + c_.subject), 8);
        textRight(right(), kMargin,
                  std::string("page ") + std::to_string(pages_) + std::string(" of ") +
                      (total_ ? std::to_string(total_) : "?"),
                  8);
        text(kMargin, kMargin + 24, title, 14);
        return kMargin + 48;
    }
    double right() const { return width_ - kMargin; }
    double bottom() const { return height_ - kMargin; }

    // A bar chart in the box (x, y, w, h): one bar a value, every `labelEvery`th labelled below, the
    // counts on a scale with ticks; `marked` (the right choice) in green, the others in blue.
    void bars(double x, double y, double w, double h, const std::vector<int>& values,
              const std::vector<std::string>& labels, int marked, int labelEvery, double size) {
        // The largest count is raised to at least 1, so that a chart of zeros still has a scale
        // and nothing is divided by 0. `values` must not be empty, because the largest element is
        // read straight away.
        const int most = std::max(1, *std::max_element(values.begin(), values.end()));
        const int step = axisStep(most);
        // The scale ends at the first multiple of the step that reaches the largest count: 13 with
        // step 2 gives 14. The tallest bar thus never passes the top of the box.
        const int top = (most + step - 1) / step * step;
        const double barStep = w / static_cast<double>(values.size());
        grey();
        // y grows downwards, so a height is subtracted from the foot of the box, y + h. The grid
        // is drawn before the bars so that they cover it.
        for (int t = step; t <= top; t += step) line(x, y + h - h * t / top, x + w, y + h - h * t / top, 0.3);
        black();
        line(x, y + h, x + w, y + h);
        line(x, y, x, y + h);
        for (int t = 0; t <= top; t += step)
            textRight(x - 3, y + h - h * t / top + size / 3, std::to_string(t), size);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // A `marked` of -1 matches no bar, which leaves the whole chart blue.
            static_cast<int>(i) == marked ? green() : blue();
            const double bh = h * values[i] / top;
            // A bar fills the middle 70 % of its slot, with 15 % left free on either side.
            box(x + static_cast<double>(i) * barStep + barStep * 0.15, y + h - bh, barStep * 0.7, bh);
            black();
            if (i % static_cast<std::size_t>(labelEvery) == 0)
                textCentred(x + (static_cast<double>(i) + 0.5) * barStep, y + h + size + 2, labels[i], size);
        }
    }

    // ---- the pages ----

    void glance() {
        const TestStats& t = a_.test;
        double y = page("The class at a glance");
        // A sorted copy, because g_.right is kept in student order and classList looks scores up
        // by student.
        std::vector<int> scores = g_.right;
        std::sort(scores.begin(), scores.end());
        const std::size_t n = scores.size();
        // An even class takes the mean of the two middle scores: 3, 5, 8, 9 gives (5 + 8) / 2.0 =
        // 6.5. Dividing by 2.0 keeps the half. An empty class gives 0.
        const double median = n == 0 ? 0 : n % 2 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
        int flagged = 0;
        for (const ItemStats& i : a_.items) flagged += !i.flags.empty();
        // Each call writes one name and value and moves the shared y down by 15, so the rows
        // appear in the order of the calls.
        const auto row = [&](const std::string& name, const std::string& value) {
            text(kMargin, y, name, 10);
            text(kMargin + 150, y, value, 10);
            y += 15;
        };
        if (!c_.subject.empty()) row("subject", c_.subject);
        row("date", c_.date);
        row("students", std::to_string(t.students));
        row("questions", std::to_string(t.questions));
        row("mean score", fixed(t.mean, 2) + std::string(" of ") + std::to_string(t.questions) + " (" +
                              fixed(t.questions ? 100 * t.mean / t.questions : 0, 1) + " %)");
        // A median is a whole number or ends in .5, so it is printed without decimals or with one.
        row("median score", fixed(median, median == std::floor(median) ? 0 : 1));
        row("lowest, highest",
            n ? std::to_string(scores.front()) + std::string(", ") + std::to_string(scores.back()) : "none");
        row("standard deviation", fixed(std::sqrt(t.variance), 2));
        row("flagged questions",
            std::to_string(flagged) + " (marked red in the chart and the question table)");
        row("KR-20", t.kr20 ? fixed(*t.kr20, 2) : "not defined");
        y = paragraph(
            kMargin, y + 2,
            t.kr20 ? "KR-20 tells how consistently the questions measured the same thing, from 0 to 1: "
                     "a class test usually reads 0.7 or more as reliable, 0.5 to 0.7 as fair, and below "
                     "0.5 the total scores say little."
                   : "KR-20 tells how consistently the questions measured the same thing; it is not "
                     "defined for a test of one question or a class whose scores are all equal.",
            right() - kMargin);

        // Scores 0 to N, in at most 41 bars.
        const int width = std::max(1, (t.questions + 41) / 41);
        const int bars41 = t.questions / width + 1;
        std::vector<int> values(bars41, 0);
        std::vector<std::string> labels(bars41);
        // The index is capped, so a score above the number of questions is counted in the last bar
        // instead of outside the vector.
        for (int score : g_.right) values[std::min(score / width, bars41 - 1)]++;
        for (int i = 0; i < bars41; ++i) labels[i] = std::to_string(i * width);
        y += 14;
        text(kMargin, y, "Students by score", 11);
        y += 12;
        text(kMargin, y,
             width == 1 ? "each bar: the students with that many right answers"
                        : std::string("each bar: the students with ") + std::to_string(width) +
                              " scores from the one under it",
             8);
        // The 40 left below the chart hold the bar labels and the title of the axis.
        const double chartTop = y + 14, chartHeight = std::min(240.0, bottom() - chartTop - 40);
        // Labels are thinned so that they do not run together: 21 bars are all labelled, 22 to 31
        // every second one, and more than 31 every fifth.
        const int every = bars41 > 21 ? (bars41 > 31 ? 5 : 2) : 1;
        bars(kMargin + 28, chartTop, right() - kMargin - 28, chartHeight, values, labels, -1, every, 7);
        textCentred((kMargin + right()) / 2, chartTop + chartHeight + 24, "score (right answers)", 8);
        cairo_save(cr_);
        // The origin moves to the middle of the axis before the turn, so text centred on 0, 0 runs
        // upwards along it. The restore brings back the upright page for what follows.
        cairo_translate(cr_, kMargin + 6, chartTop + chartHeight / 2);
        cairo_rotate(cr_, -M_PI / 2);
        textCentred(0, 0, "students", 8);
        cairo_restore(cr_);
    }

    // The students in the order asked for, as many pages as they take.
    void classList() {
        constexpr double kRow = 12;
        const double nameX = kMargin, versionX = kMargin + 300, rightX = kMargin + 400,
                     percentX = kMargin + 480;
        // Starting at the bottom makes the first row open the first page through the same test
        // that opens the later ones.
        double y = bottom();
        const std::size_t rows = c_.names.size();
        for (std::size_t k = 0; k < rows; ++k) {
            if (y + kRow > bottom()) {
                y = page("The class list");
                text(kMargin, y - 8,
                     count(static_cast<long long>(rows), "student", "students") + std::string(", ") +
                         c_.orderName,
                     8);
                y += 8;
                text(nameX, y, "student", kBody);
                textRight(versionX, y, "version", kBody);
                textRight(rightX, y, "right", kBody);
                textRight(percentX, y, "percent", kBody);
                line(kMargin, y + 3, percentX, y + 3, 0.4);
                y += kRow + 2;
            }
            // `k` is the row and `s` the student in the order of the input. An empty order lists
            // the students as they came; a given one is read once for each name, so it needs an
            // entry for every row.
            const std::size_t s = c_.order.empty() ? k : static_cast<std::size_t>(c_.order[k]);
            // Students without a recorded score or version are shown with 0. The local `right`
            // hides the method right() for the rest of the loop body.
            const int right = s < g_.right.size() ? g_.right[s] : 0;
            text(nameX, y, fitted(c_.names[s], 52), kBody);
            textRight(versionX, y, std::to_string(s < c_.versions.size() ? c_.versions[s] : 0), kBody);
            textRight(rightX, y,
                      std::to_string(right) + std::string(" of ") + std::to_string(a_.test.questions), kBody);
            textRight(percentX, y, percent(right, a_.test.questions) + " %", kBody);
            y += kRow;
        }
    }

    void chart() {
        double y = page("Facility and discrimination");
        y = paragraph(kMargin, y,
                      "Each point is a question, labelled by its master number; the questions that share a "
                      "point are listed once beside it. Facility is the share of the class right; "
                      "discrimination the share right in the upper group less the share in the lower group.",
                      right() - kMargin, 8);
        // The page is already open here, so a class this small gets the heading and this notice in
        // place of a chart.
        if (a_.test.students < 2) {
            paragraph(
                kMargin, y + 10,
                "Discrimination is not defined for a class of fewer than two students: there is no chart.",
                right() - kMargin);
            return;
        }
        const double x0 = kMargin + 34, y0 = y + 8, w = right() - x0;
        // The plot is square unless the page is too short; the 150 kept below it is for the axis
        // text and the legend.
        const double h = std::min(w, bottom() - y0 - 150);
        const auto px = [&](double facility) { return x0 + facility * w; };
        // Discrimination from -1 to 1 is turned over to fit a y that grows downwards: 1 lands on
        // y0, 0 in the middle and -1 on y0 + h. For 0.5 the offset is (1 - 0.75) * h, a quarter of
        // the way down.
        const auto py = [&](double d) { return y0 + (1 - (d + 1) / 2) * h; };
        black();
        cairo_new_path(cr_);
        cairo_rectangle(cr_, x0, y0, w, h);
        cairo_set_line_width(cr_, 0.6);
        cairo_stroke(cr_);
        grey();
        for (double f : {0.2, 0.9}) line(px(f), y0, px(f), y0 + h, 0.4);
        line(x0, py(0), x0 + w, py(0), 0.4);
        black();
        for (double f : {0.0, 0.2, 0.5, 0.9, 1.0}) textCentred(px(f), y0 + h + 11, fixed(f, 1), 7);
        for (double d : {-1.0, -0.5, 0.0, 0.5, 1.0}) textRight(x0 - 4, py(d) + 2.5, fixed(d, 1), 7);
        textCentred(x0 + w / 2, y0 + h + 24, "facility (the share of the class right)", 8);
        cairo_save(cr_);
        cairo_translate(cr_, kMargin + 4, y0 + h / 2);
        cairo_rotate(cr_, -M_PI / 2);
        textCentred(0, 0, "discrimination (upper group less lower group)", 8);
        cairo_restore(cr_);

        std::vector<ChartPoint> points;
        std::vector<bool> flaggedAt;
        for (const ItemStats& i : a_.items)
            points.push_back({px(i.facility), py(i.discrimination), i.master});
        // The points are already in page coordinates, the same as the box of the plot, so the
        // boxes of the labels can be drawn as they are.
        const std::vector<PlacedLabel> labels = placeChartLabels(points, {x0, y0, w, h});
        for (const ItemStats& i : a_.items) {
            // Dots at the same place cover one another, so the colour seen there is that of the
            // last such question in a_.items.
            i.flags.empty() ? blue() : red();
            dotAt(px(i.facility), py(i.discrimination));
        }
        // The pointers refer to elements of `labels`, which is const and lives to the end of this
        // function.
        std::vector<const PlacedLabel*> listed;
        for (const PlacedLabel& l : labels) {
            black();
            // A label with a number goes on the list under the legend, whether or not the number
            // itself found room in the plot.
            if (l.number) listed.push_back(&l);
            if (l.placed) {
                for (std::size_t k = 0; k < l.lines.size(); ++k)
                    text(l.box.x, l.box.y + 6 * 0.8 + 6 * 1.2 * static_cast<double>(k), l.lines[k], 6);
            } else if (l.tagged) {
                // Clamping the point to the box of the tag gives the nearest place on it, where
                // the thin line ends. For a box from x 100 to 110, a point at 120 gives 110, and
                // one at 105 keeps 105.
                const double cx = std::clamp(l.x, l.box.x, l.box.x + l.box.width);
                const double cy = std::clamp(l.y, l.box.y, l.box.y + l.box.height);
                grey();
                line(l.x, l.y, cx, cy, 0.3);
                black();
                text(l.box.x, l.box.y + 6 * 0.8, numberTag(l.number), 6);
            }
        }
        // The legend, then the labels that had no room beside their points.
        y = y0 + h + 40;
        blue();
        dotAt(kMargin + 3, y - 3);
        black();
        text(kMargin + 10, y, "a question without flags", 8);
        red();
        dotAt(kMargin + 163, y - 3);
        black();
        text(kMargin + 170, y, "a flagged question (see the question table)", 8);
        y += 12;
        grey();
        line(kMargin, y - 3, kMargin + 7, y - 3, 0.8);
        black();
        text(kMargin + 10, y, "the usual bounds: facility 0.2 and 0.9, discrimination 0", 8);
        y += 14;
        if (!listed.empty()) {
            text(kMargin, y, "Points whose labels had no room beside them:", 8);
            y += 11;
        }
        for (const PlacedLabel* l : listed) {
            // The list may run over the page, so the heading is repeated on the next one. From
            // here on y belongs to that new page.
            if (y + 12 > bottom()) {
                y = page("Facility and discrimination, continued");
                text(kMargin, y, "Points whose labels had no room beside them:", 8);
                y += 11;
            }
            // The figures printed are those of the question whose master number stands first in
            // the label. If none is found, the names are printed without figures.
            const ItemStats* first = nullptr;
            for (const ItemStats& i : a_.items)
                if (i.master == l->names.front()) first = &i;
            std::string names;
            for (std::size_t k = 0; k < l->names.size(); ++k)
                names += (k ? ", " : "") + std::to_string(l->names[k]);
            const std::string where = first ? std::string(": facility ") + fixed(first->facility, 2) +
                                                  std::string(", discrimination ") +
                                                  fixed(first->discrimination, 2)
                                            : "";
            y = paragraph(kMargin, y,
                          numberTag(l->number) + " " + (l->names.size() == 1 ? "question " : "questions ") +
                              names + where + (l->tagged ? "" : " (no room for its number either)"),
                          right() - kMargin, 8);
        }
    }

    // The statistics of every question, with full headings, and a key to them.
    void questionTable() {
        constexpr double kSize = 7.5, kRow = 10;
        const double glyph = kSize * kAdvance;
        // The width of a letter column: the digits of the class size, one place for the star and
        // one blank, but at least 5. A class of 1200 gives 4 + 2 = 6.
        const int w = std::max(5, static_cast<int>(std::to_string(a_.test.students).size()) + 2);
        char head[200];
        std::snprintf(head, sizeof head,
                      "question master facility discrimination point-biserial%*s%*s%*s%*s%*s%*s  flags", w,
                      "A", w, "B", w, "C", w, "D", w, "E", w + 1, "blank");
        // The flags are drawn separately from the row, so their column is taken from the heading.
        // With w = 5 the fixed headings take 54 characters, the counts 25 + 6 and the blanks 2, so
        // flagAt is 87. The widths in the row format below must match the heading or the columns
        // drift apart.
        const std::size_t flagAt = std::string(head).find("flags");
        const std::size_t flagWidth =
            std::max<std::size_t>(12, static_cast<std::size_t>((right() - kMargin) / glyph) - flagAt);
        const bool onePerson = a_.test.students < 2;
        const std::vector<std::string> key = {
            "facility: the share of the class that answered right, 0 to 1.",
            "discrimination: the share right in the upper group less the share right in the lower group, "
            "each "
            "the 27 % of the class with the highest and the lowest scores; -1 to 1, below 0 when the weaker "
            "students did better; not defined for fewer than two students.",
            "point-biserial: the correlation of the question with the total score, -1 to 1; not defined when "
            "everyone or no one is right or all scores are equal.",
            "A to E, blank: how many students chose each of the file's letters; * marks the right answer.",
            "flags: negative discrimination, a wrong choice nobody chose, facility above 0.9 (too easy) or "
            "below 0.2 (too hard). A flagged question is printed in red.",
        };
        double y = bottom();
        bool keyShown = false;
        for (const ItemStats& i : a_.items) {
            char row[200];
            std::string counts;
            // The last index, kLetters, is the count of blanks, one character wider than the
            // letters.
            for (int k = 0; k <= kLetters; ++k) {
                const bool rightOne = k < kLetters && i.answer == letterOf(k);
                char cell[32];
                // The number gives up one place to the star, so the cell keeps its width: with w =
                // 5, a count of 12 is "  12*" for the right answer and "   12" for another.
                std::snprintf(cell, sizeof cell, "%*d%s", (k == kLetters ? w + 1 : w) - (rightOne ? 1 : 0),
                              i.counts[k], rightOne ? "*" : "");
                counts += cell;
            }
            // The strings made by fixed() live to the end of this statement, so their c_str()
            // pointers hold for the whole call.
            std::snprintf(
                row, sizeof row, "%8d %6d %8s %14s %14s%s  ", i.question, i.master,
                fixed(i.facility, 3).c_str(), onePerson ? "not defined" : fixed(i.discrimination, 3).c_str(),
                i.pointBiserial ? fixed(*i.pointBiserial, 3).c_str() : "not defined", counts.c_str());
            const std::vector<std::string> flags = wrap(flagText(i), flagWidth);
            // An unflagged question has no flag lines but still takes up one row.
            const double rows = static_cast<double>(std::max<std::size_t>(flags.size(), 1));
            // The height of all its flag lines is tested at once, so a question is not split
            // between two pages.
            if (y + rows * kRow > bottom()) {
                y = page("The questions");
                // The key is printed on the first page of the table only; the column headings
                // return on each page.
                if (!keyShown) {
                    for (const std::string& k : key) y = paragraph(kMargin, y, k, right() - kMargin, 7.5);
                    keyShown = true;
                    y += 8;
                }
                black();
                text(kMargin, y, head, kSize);
                line(kMargin, y + 3, right(), y + 3, 0.4);
                y += kRow + 2;
            }
            i.flags.empty() ? black() : red();
            text(kMargin, y, row, kSize);
            for (std::size_t f = 0; f < flags.size(); ++f)
                text(kMargin + static_cast<double>(flagAt) * glyph, y + static_cast<double>(f) * kRow,
                     flags[f], kSize);
            y += rows * kRow;
        }
    }

    void flaggedChoices() {
        std::vector<const ItemStats*> flagged;
        for (const ItemStats& i : a_.items)
            if (!i.flags.empty()) flagged.push_back(&i);
        // Leaving before page() is called keeps an empty section out of the report.
        if (flagged.empty()) return;
        const double cellW = (right() - kMargin) / 2, cellH = 150;
        // Two columns of as many rows as fit, and at least one row. If 700 lies between the
        // margins, (700 - 80) / 150 gives 4 rows, so 8 charts a page.
        const int perPage = 2 * std::max(1, static_cast<int>((bottom() - kMargin - 80) / cellH));
        const std::vector<std::string> labels = {"A", "B", "C", "D", "E", "blank"};
        double top = 0;
        for (std::size_t k = 0; k < flagged.size(); ++k) {
            if (k % perPage == 0) {
                top = page("The choices of the flagged questions");
                green();
                box(kMargin, top - 8, 7, 7);
                black();
                text(kMargin + 10, top - 1, "the right answer", 8);
                blue();
                box(kMargin + 100, top - 8, 7, 7);
                black();
                text(kMargin + 110, top - 1, "the other choices and blank: how many students chose each", 8);
                top += 6;
            }
            const ItemStats& i = *flagged[k];
            const int slot = static_cast<int>(k % perPage);
            // Slots fill from left to right, then downwards: slot 5 is the right column of the
            // third row.
            const double x = kMargin + (slot % 2) * cellW, y = top + (slot / 2) * cellH;
            black();
            text(x, y + 10,
                 std::string("question ") + std::to_string(i.question) + std::string(" (master ") +
                     std::to_string(i.master) + ")",
                 9);
            const std::vector<std::string> flags = wrap(flagText(i), 46);
            // There is room for two lines of flags above the chart; further lines are left out
            // here, while the question table prints them all.
            for (std::size_t f = 0; f < flags.size() && f < 2; ++f)
                text(x, y + 21 + 8 * static_cast<double>(f), flags[f], 6.5);
            const std::vector<int> values(i.counts.begin(), i.counts.end());
            // The bars are the letters in order with the blanks last, as in `labels`, so the index
            // of the right letter is also the index of the green bar.
            bars(x + 20, y + 40, cellW - 40, cellH - 75, values, labels, letterIndex(i.answer), 1, 7);
        }
    }

    const ItemAnalysis& a_;
    const Grades& g_;
    const ReportClass& c_;
    PdfDocument& doc_;
    double width_, height_;
    int total_;
    // Null until page() has run for the first time.
    cairo_t* cr_ = nullptr;
    int pages_ = 0;
};

}  // namespace

// Returns false with the reason from PdfDocument in `error` when a document cannot be created or
// finished. `bytes` is filled by finish() alone, so it comes from the second pass.
bool drawGradeReport(const ItemAnalysis& analysis, const Grades& grades, const ReportClass& cls,
                     const PdfInfo& info, std::string& bytes, std::string& error) {
    // Every page says how many there are: the pages are counted in a first pass that is thrown away.
    int total = 0;
    {
        // The same `info` is used for both documents, and the total changes only the text of the
        // page header, never a y. Both passes therefore break their pages at the same places. The
        // block ends the life of the counting document before the real one is created.
        auto counting = PdfDocument::create(info, error);
        if (!counting) return false;
        total = Report(analysis, grades, cls, *counting, 0).draw();
    }
    auto doc = PdfDocument::create(info, error);
    if (!doc) return false;
    Report(analysis, grades, cls, *doc, total).draw();
    return doc->finish(bytes, error);
}

}  // namespace marvent
