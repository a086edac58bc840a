/*
 * Turns question, choice and digit indexes into millimetre positions on the sheet. bubbleCentre()
 * and digitBubble() hold the two grids, and the number, row, box and block functions are offsets
 * from them, so a change to a grid moves these along.
 */
#include "scan/sheet_geometry.h"

namespace marvent {

namespace {

// Four columns of 45 mm fill the 180 mm frame. The last row's centre lies at 96 + 27 * 5.25 =
// 237.75, above the lower marks.
constexpr double kColumnWidth = 45;
constexpr double kFirstRow = 96;
constexpr double kFirstBubble = 13;  // from a column's left edge
constexpr double kDigitLeft = 10, kDigitPitch = 6, kDigitTop = 44, kDigitRowPitch = 5.0;

}  // namespace

std::vector<Point> markCentres() {
    return {{0, 0}, {kFrameWidth, 0}, {kFrameWidth, kFrameHeight}, {0, kFrameHeight}};
}

std::vector<Point> qrCorners() {
    return {{kQrLeft, kQrTop},
            {kQrLeft + kQrSize, kQrTop},
            {kQrLeft + kQrSize, kQrTop + kQrSize},
            {kQrLeft, kQrTop + kQrSize}};
}

int sheetPages(int questions) {
    // Rounds up: 113 questions give (113 + 111) / 112 = 2 pages. Zero questions still give one.
    return questions <= kSheetQuestionsPerPage
               ? 1
               : (questions + kSheetQuestionsPerPage - 1) / kSheetQuestionsPerPage;
}

int firstQuestionOnPage(int page) {
    return (page - 1) * kSheetQuestionsPerPage + 1;
}

int questionsOnPage(int questions, int page) {
    const int rest = questions - (page - 1) * kSheetQuestionsPerPage;
    // Of 200 questions page 1 holds 112, page 2 holds 88 and page 3 none.
    return rest < 0 ? 0 : (rest > kSheetQuestionsPerPage ? kSheetQuestionsPerPage : rest);
}

Point bubbleCentre(int index, int choice) {
    // Questions run down a column first: index 30 is column 1, row 2, and its choice 2 is at x =
    // 45 + 13 + 12 = 70, y = 106.5.
    const int column = index / kRowsPerColumn, row = index % kRowsPerColumn;
    return {column * kColumnWidth + kFirstBubble + choice * kChoicePitch, kFirstRow + row * kRowPitch};
}

Point questionNumberEnd(int index) {
    const Point a = bubbleCentre(index, 0);
    return {a.x - kBubbleRadius - 1.2, a.y};
}

Box questionRow(int index) {
    const Point a = bubbleCentre(index, 0);
    const double left = a.x - kFirstBubble + 1;
    return {left, a.y - kRowPitch / 2, kColumnWidth - 2, kRowPitch};
}

Point digitBubble(int column, int digit) {
    return {kDigitLeft + column * kDigitPitch, kDigitTop + digit * kDigitRowPitch};
}

Box digitBox(int column) {
    const Point top = digitBubble(column, 0);
    return {top.x - 2.5, top.y - 9.5, 5, 6};
}

Box studentBlock(int digits) {
    // For six digits the block starts at (5.5, 29.5) and is 39.5 by 63, so it ends at 92.5, just
    // above the first question row at 93.375.
    const Box first = digitBox(0);
    const Point last = digitBubble(digits - 1, 9);
    return {first.left - 2, first.top - 5, last.x + kBubbleRadius + 3 - (first.left - 2),
            last.y + kBubbleRadius + 1.5 - (first.top - 5)};
}

Point frameOrigin(double width, double height) {
    return {(width - kFrameWidth * kPointsPerMm) / 2, (height - kFrameHeight * kPointsPerMm) / 2};
}

}  // namespace marvent
