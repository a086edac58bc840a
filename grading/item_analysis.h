// How each question of a graded test worked: its facility (the share of students right), its
// discrimination (the share right in the upper group less that in the lower group, each the 27 % of the
// students with the highest and the lowest scores, rounded to the nearest whole student and at least one,
// ties at a cut going by the order of the rows), its point-biserial correlation with the score (the item
// included, population standard deviation), the count of each choice in the file's letters, and the
// flags; for the test, the mean score and its KR-20 reliability (population variance).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "grading/marking.h"

namespace marvent {

struct ItemStats {
    int question = 1;  // in the file, from 1
    int master = 0;
    char answer = ' ';  // the file's right letter
    int right = 0;      // students right
    double facility = 0;
    double discrimination = 0;
    std::optional<double> pointBiserial;  // none when every student or none is right, or all scores are equal
    std::array<int, kLetters + 1> counts{};  // A to E, then blank
    std::vector<std::string> flags;  // "negative discrimination", "nobody chose C, D", "facility above 0.9"
};

struct TestStats {
    int students = 0;
    int questions = 0;
    int groupSize = 0;  // the students of the upper and of the lower group
    double mean = 0;
    double variance = 0;         // population variance of the scores
    std::optional<double> kr20;  // none for a test of one question or scores that are all equal
};

struct ItemAnalysis {
    TestStats test;
    std::vector<ItemStats> items;  // in the file's order
};

// `grades` of at least one student.
ItemAnalysis analyseItems(const Quiz& quiz, const Grades& grades);

}  // namespace marvent
