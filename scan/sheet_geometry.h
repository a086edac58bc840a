// Where everything stands on an answer sheet, in millimetres from the centre of the top left corner mark
// (x to the right, y down). One geometry for every paper: the frame of the four marks, 180 by 250 mm, is
// centred on the page, which leaves at least 10 mm between a mark and the edge on A4 and on Letter. The
// sheets command draws from it and the scan command reads by it.
#pragma once

#include <string>
#include <vector>

namespace marvent {

inline constexpr double kFrameWidth = 180;
inline constexpr double kFrameHeight = 250;
inline constexpr double kMarkSize = 6;  // the side of a solid square corner mark

inline constexpr double kBubbleRadius = 2.0;
inline constexpr double kChoicePitch = 6.0;  // between the bubbles of a row
inline constexpr double kRowPitch = 5.25;    // between the rows of a column
inline constexpr int kRowsPerColumn = 28;
inline constexpr int kColumnsPerPage = 4;
inline constexpr int kSheetQuestionsPerPage = kRowsPerColumn * kColumnsPerPage;
inline constexpr int kMostSheetQuestions = 200;
inline constexpr int kMostDigits = 10;
inline constexpr int kDefaultDigits = 6;

// The QR code's symbol (its modules, the quiet zone outside it).
inline constexpr double kQrLeft = 146, kQrTop = 6, kQrSize = 24;

struct Point {
    double x = 0, y = 0;
};

// The centres of the marks: top left, top right, bottom right, bottom left.
std::vector<Point> markCentres();
// The corners of the QR symbol in the same order.
std::vector<Point> qrCorners();

// The pages a sheet of `questions` questions needs.
int sheetPages(int questions);
// The questions on page `page` (from 1) of such a sheet: the first (from 1) and how many.
int firstQuestionOnPage(int page);
int questionsOnPage(int questions, int page);

// The centre of the bubble of `choice` (0 for A) of the question at `index` (from 0) on its page.
Point bubbleCentre(int index, int choice);
// Where the number of that question ends (its right edge), on the bubbles' centre line.
Point questionNumberEnd(int index);
// The rectangle of that question's row: its number and five bubbles, for the review's crop.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
};
Box questionRow(int index);

// The student number: `digit` (0 to 9) of column `column` (from 0), and the write-in box above it.
Point digitBubble(int column, int digit);
Box digitBox(int column);
// The whole student number block, boxes and bubbles, for the review's crop.
Box studentBlock(int digits);

// The frame's top left mark centre on paper `width` by `height` (points), in points.
Point frameOrigin(double width, double height);
inline constexpr double kPointsPerMm = 72.0 / 25.4;

}  // namespace marvent
