/*
 * Turns the darkness measured on a page into answers and a student number, with cropped pictures
 * of whatever a person has to look at. decidePage() first takes the blank levels off the questions
 * and the digits, then derives one set of cuts from both and judges each row by it. Clear rows
 * become an answer directly, while doubtful ones are also flagged with a reason and a crop.
 */
#include "scanwork/page_result.h"

#include <opencv2/imgproc.hpp>

#include "quiz/answer_letter.h"
#include "scan/sheet_geometry.h"

namespace marvent {

namespace {

constexpr double kCropPxPerMm = 8;

// The frame's box `b` as scanned, straightened.
cv::Mat crop(const cv::Mat& grey, const cv::Matx33d& frameToImage, const Box& b) {
    // Maps a crop pixel to the frame's millimetres: at 8 pixels per mm, pixel 80 of a box starting
    // at 1 mm is 11 mm. Multiplied by frameToImage it leads from crop to scan, the direction
    // WARP_INVERSE_MAP asks for.
    const cv::Matx33d cropToFrame(1 / kCropPxPerMm, 0, b.left, 0, 1 / kCropPxPerMm, b.top, 0, 0, 1);
    cv::Mat out;
    cv::warpPerspective(
        grey, out, cv::Mat(frameToImage * cropToFrame),
        cv::Size(static_cast<int>(b.width * kCropPxPerMm), static_cast<int>(b.height * kCropPxPerMm)),
        cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, 255);
    return out;
}

std::vector<std::vector<double>> lessBlank(const std::vector<std::vector<double>>& rows, int letters) {
    const std::vector<double> blank = blankLevels(rows, letters);
    std::vector<std::vector<double>> out = rows;
    for (auto& row : out)
        for (std::size_t i = 0; i < row.size(); ++i) row[i] -= blank[i];
    return out;
}

std::string darknessText(const std::vector<double>& row, char first) {
    std::string text;
    char buf[16];
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Negative values are shown as zero: 0.5 and -0.02 from 'A' on give "A 0.50, B 0.00".
        std::snprintf(buf, sizeof buf, "%s%c %.2f", i ? ", " : "", static_cast<char>(first + i),
                      std::max(0.0, row[i]));
        text += buf;
    }
    return text;
}

}  // namespace

PageResult decidePage(const cv::Mat& grey, const PageReading& reading) {
    PageResult r;
    r.refused = reading.refused;
    r.id = reading.id;
    // A refused page keeps its id but gets no answers.
    if (!r.refused.empty()) return r;
    const auto questions = lessBlank(reading.questions, 5);
    const auto digits = lessBlank(reading.digits, 10);
    std::vector<std::vector<double>> all = questions;
    all.insert(all.end(), digits.begin(), digits.end());
    const Cuts cuts = pageCuts(all);
    const int first = firstQuestionOnPage(reading.id.page);
    for (std::size_t q = 0; q < questions.size(); ++q) {
        const RowReading row = decideRow(questions[q], cuts);
        const int index = static_cast<int>(q);
        switch (row.kind) {
            // A blank row still adds an empty answer, so that answers stay in step with the
            // questions.
            case RowReading::Blank: r.answers.emplace_back(); break;
            case RowReading::Marked: r.answers.emplace_back(1, letterOf(row.choice)); break;
            case RowReading::Multi:
            case RowReading::Doubt:
                r.answers.emplace_back(row.kind == RowReading::Multi ? "MULTI" : "DOUBT");
                r.flagged.push_back({"q" + std::to_string(first + index), r.answers.back(), row.reason,
                                     darknessText(questions[q], 'A'),
                                     crop(grey, reading.frameToImage, questionRow(index))});
                break;
        }
    }
    // The student number: the digits filled; blank columns only at either end.
    std::string number, why;
    int lastFilled = -1, firstFilled = -1;
    std::vector<char> read;
    for (std::size_t c = 0; c < digits.size(); ++c) {
        const RowReading row = decideRow(digits[c], cuts);
        char d = ' ';
        if (row.kind == RowReading::Marked) d = static_cast<char>('0' + row.choice);
        if (row.kind == RowReading::Multi || row.kind == RowReading::Doubt) {
            // A doubtful digit counts as filled, so it stays in the number even at either end.
            d = '?';
            why = "digit " + std::to_string(c + 1) + ": " + row.reason;
        }
        if (d != ' ') {
            if (firstFilled < 0) firstFilled = static_cast<int>(c);
            lastFilled = static_cast<int>(c);
        }
        read.push_back(d);
    }
    // Columns blank, 1, 2, blank, 4, blank give "12?4": the ends are dropped and the gap is
    // marked. With nothing filled firstFilled is -1 and the loop does not run.
    for (int c = firstFilled; firstFilled >= 0 && c <= lastFilled; ++c) {
        const char d = read[static_cast<std::size_t>(c)];
        if (d == ' ') {
            why = "a column left empty inside the number";
            number += '?';
        } else {
            number += d;
        }
    }
    r.student = number;
    if (number.empty()) why = "no student number filled in";
    // `why` holds only the last reason found, so several doubts in the number still make a single
    // flag.
    if (!why.empty()) {
        r.studentDoubt = true;
        r.flagged.push_back(
            {"student", "DOUBT", why, "", crop(grey, reading.frameToImage, studentBlock(reading.id.digits))});
    }
    return r;
}

}  // namespace marvent
