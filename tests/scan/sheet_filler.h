// A student's pen on a rendered answer sheet, seeded: each question ink, pencil, light pencil, a tick,
// a cross, an erasure and a new mark, two marks, a stray mark or nothing, with the truth kept beside.
#pragma once

#include <opencv2/core.hpp>
#include <random>
#include <string>
#include <vector>

namespace marvent::test {

struct QuestionTruth {
    enum Kind { Blank, Ink, Pencil, LightPencil, Tick, Cross, Erasure, Stray, Two } kind = Blank;
    int choice = -1;  // the answer meant (-1 none); for Two, one of the two
    // Whether a reader must read it as it is meant (a clear mark or a clear blank), rather than may flag it.
    bool clear() const { return kind == Blank || kind == Ink || kind == Pencil; }
};

struct PageTruth {
    std::string student;
    std::vector<QuestionTruth> questions;
};

// Fills page `page` (from 1) of a sheet rendered at `dpi` on paper `widthPt` by `heightPt`, with
// `choices` bubbles per question on the page and `digits` digits of student number `student`.
PageTruth fillSheet(cv::Mat& grey, double dpi, double widthPt, double heightPt,
                    const std::vector<int>& choices, int digits, const std::string& student,
                    std::mt19937_64& random);

// The letter a reader must give for `t` ("A".., "" for blank, "MULTI").
std::string expectedAnswer(const QuestionTruth& t);

}  // namespace marvent::test
