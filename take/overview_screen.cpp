/*
 * Shows the answers as a grid in pages and turns keys into the next step of the sitting.
 * showOverview draws a page, then shows the typed question number and waits for a key, over and
 * over, until a key yields an OverviewChoice. The sitting is only read here, so the page count
 * worked out at the start holds to the end. The grid is drawn again only when a page is turned.
 */
#include "take/overview_screen.h"

#include <cstdio>

#include "codepage/letter_case.h"
#include "take/take_screen.h"

namespace marvent {

namespace {

// Eleven rows from row 5 end in row 15, which leaves row 16 blank above the count.
constexpr int kRowsPerPage = 11;
constexpr int kGridRow = 5, kCountRow = 17, kGoToRow = 18, kHandInRow = 19;
constexpr std::string_view kGoTo = "GO BACK TO QUESTION #: ";
constexpr int kGoToColumn = 5 + static_cast<int>(kGoTo.size());

// Each answer as "  12 B" with the numbers as wide as the last one's: ten to a row up to question 999,
// eight beyond.
struct Grid {
    // 20 questions give a width of 3, 10 to a row, 110 to a page and 1 page; 1000 give 5, 8, 88
    // and (1000 + 87) / 88 = 12 pages.
    explicit Grid(const Sitting& s)
        : width(std::to_string(s.questions()).size() > 3 ? 5 : 3),
          perRow(width == 3 ? 10 : 8),
          perPage(perRow * kRowsPerPage),
          pages((s.questions() + perPage - 1) / perPage) {}
    // Declared in the order in which the constructor works them out: each is computed from those
    // before it.
    int width, perRow, perPage, pages;
};

void drawPage(Console& c, const Sitting& s, int page) {
    clearTakeScreen(c);
    const Grid g(s);
    const int pages = g.pages;
    std::string right = "ANSWERED " + std::to_string(s.answered()) + " OF " + std::to_string(s.questions());
    if (pages > 1)
        right = "PAGE " + std::to_string(page + 1) + " OF " + std::to_string(pages) + "   " + right;
    drawTitleBox(c, "YOUR ANSWERS", right);
    const int width = g.width;
    for (int i = 0; i < g.perPage; ++i) {
        const int q = page * g.perPage + i;
        if (q >= s.questions()) break;
        // With a width of 3, i = 12 lands in row 5 + 1 = 6 and column 3 + 2 * 7 = 17.
        const int row = kGridRow + i / g.perRow, column = 3 + (i % g.perRow) * (width + 4);
        char number[16];
        std::snprintf(number, sizeof number, "%*d ", width, q + 1);
        writeText(c, row, column, number);
        if (s.answers[q] == ' ')
            writeMarked(c, row, column + width + 1, "-");
        else
            writeText(c, row, column + width + 1, std::string(1, s.answers[q]));
    }
    const int open = s.questions() - s.answered();
    writeText(c, kCountRow, 5,
              open == 0 ? "EVERY QUESTION IS ANSWERED"
                        : std::to_string(open) + (open == 1 ? " QUESTION IS" : " QUESTIONS ARE") +
                              " NOT ANSWERED (MARKED -)");
    writeText(c, kHandInRow, 5, "HAND IN THE TEST? (Y/N)");
    writeText(c, kGoToRow, 5, kGoTo);
    drawHintBox(c, "Y: HAND IN   N: BACK   NUMBER AND ENTER: GO TO IT   F10: EXIT");
}

void showNumber(Console& c, const std::string& digits) {
    // Blanks first, or a digit taken back would stay on the screen.
    writeText(c, kGoToRow, kGoToColumn, std::string(6, ' '));
    writeText(c, kGoToRow, kGoToColumn, digits);
}

int firstOpen(const Sitting& s) {
    const std::size_t at = s.answers.find(' ');
    return at == std::string::npos ? 0 : static_cast<int>(at);
}

}  // namespace

OverviewChoice showOverview(Console& c, const Sitting& s) {
    int page = 0;
    const int pages = Grid(s).pages;
    // As many digits as the last question's number has, 2 for 20 questions; this also keeps
    // std::stoi in range.
    const std::size_t most = std::to_string(s.questions()).size();
    std::string digits;
    drawPage(c, s, page);
    for (;;) {
        // Turning a page clears the screen, so the digits typed so far are written again here.
        showNumber(c, digits);
        const Key k = readKey(c);
        if (!k.extended()) {
            const char ch = asciiUpper(static_cast<char>(k.ch));
            if (ch == 'Y') return {true, 0};
            if (ch == 'N') return {false, firstOpen(s)};
            if (ch >= '0' && ch <= '9' && digits.size() < most) {
                digits += ch;
            } else if (ch == 8 && !digits.empty()) {
                digits.pop_back();
            } else if (ch == 27) {
                digits.clear();
            } else if (ch == '\r' && !digits.empty() && std::stoi(digits) >= 1 &&
                       std::stoi(digits) <= s.questions()) {
                return {false, std::stoi(digits) - 1};
            } else {
                c.beep();
                // A number out of range, such as 0 or 25 of 20, is wiped so that the next one
                // starts afresh.
                if (ch == '\r') digits.clear();
            }
            continue;
        }
        switch (k.scan) {
            case scan::kLeft:
            case scan::kPgUp:
                if (page == 0) return {false, s.questions() - 1};
                drawPage(c, s, --page);
                break;
            case scan::kRight:
            case scan::kPgDn:
                if (page + 1 < pages)
                    drawPage(c, s, ++page);
                else
                    c.beep();
                break;
            case scan::kHome: return {false, 0};
            default: c.beep(); break;
        }
    }
}

}  // namespace marvent
