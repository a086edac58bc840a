/*
 * Computes the statistics of a test and of each of its questions from graded marks. One pass over
 * the marks gathers per question the rights, the score sums and the choice counts; a second pass
 * over the upper and lower groups gathers their rights. The mean and variance of the scores come
 * next, because the loop that builds the items divides by the deviation. That loop also sums p(1 -
 * p), which the reliability figure at the end needs.
 */
#include "quiz/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "quiz/choices.h"

namespace marvent {

namespace {

// The size of each group: 27 % of the students, to the nearest whole student, at least one.
int groupSize(int students) {
    // Ten students give 2.7, so groups of 3; one student gives 0.27, which rounds to 0 and is
    // raised to 1.
    return std::max(1, static_cast<int>(std::lround(0.27 * students)));
}

// The students of the upper (or lower) group: the highest (lowest) scores, ties in the order of the rows.
std::vector<int> group(const std::vector<int>& scores, int size, bool upper) {
    std::vector<int> order(scores.size());
    std::iota(order.begin(), order.end(), 0);
    // The stable sort settles ties by row in both directions, so the two groups can share
    // students: when all scores are equal they are the same rows, and every discrimination is 0.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return upper ? scores[a] > scores[b] : scores[a] < scores[b]; });
    order.resize(size);
    return order;
}

// The letters of the question's wrong choices: its recognised choices, else A to E.
std::string wrongChoices(const Question& q) {
    std::string letters;
    if (const auto r = recogniseChoices(q))
        for (const Choice& c : r->choices) letters += c.letter;
    else
        letters = "ABCDE";
    // Letters outside A to E must go, since flagsOf uses each one as an index into the counts.
    std::erase_if(letters, [&](char l) { return l < 'A' || l > 'E' || q.answer == std::string(1, l); });
    return letters;
}

std::vector<std::string> flagsOf(const ItemStats& item, int students, int upperRight, int lowerRight,
                                 const std::string& wrong) {
    std::vector<std::string> flags;
    if (upperRight < lowerRight) flags.push_back("negative discrimination");
    std::string unchosen;
    for (char l : wrong)
        if (item.counts[l - 'A'] == 0) unchosen += std::string(unchosen.empty() ? "" : ", ") + l;
    if (!unchosen.empty()) flags.push_back("nobody chose " + unchosen);
    // Compared in whole numbers: right / students against 0.9 and 0.2.
    if (10 * item.right > 9 * students) flags.push_back("facility above 0.9");
    // Both limits are strict: of 20 students, 18 right (180 against 180) or 4 right (20 against
    // 20) raise no flag, while 19 or 3 do.
    if (5 * item.right < students) flags.push_back("facility below 0.2");
    return flags;
}

}  // namespace

ItemAnalysis analyseItems(const Quiz& quiz, const Grades& g) {
    ItemAnalysis a;
    const int n = g.students, k = g.questions;
    a.test.students = n;
    a.test.questions = k;
    a.test.groupSize = groupSize(n);

    // One pass over the answers: rights, the scores of those right, and the choices.
    std::vector<int> right(k, 0);
    // Only the scores of those right are summed; the sum for those wrong is the total less this
    // one.
    std::vector<long long> scoreWhenRight(k, 0);
    std::vector<std::array<int, kLetters + 1>> counts(k);
    for (int s = 0; s < n; ++s) {
        const std::uint8_t* m = g.marks.data() + static_cast<std::size_t>(s) * k;
        const int score = g.right[s];
        for (int q = 0; q < k; ++q) {
            // The top bit is kRightMark, so the shift yields 1 or 0 and can be added or multiplied
            // without a branch.
            const int isRight = m[q] >> 7;
            right[q] += isRight;
            scoreWhenRight[q] += isRight * score;
            const int letter = m[q] & 0x7F;
            // Slots 0 to 4 count A to E, and the last slot, kLetters, counts the blanks.
            counts[q][letter == kBlank ? kLetters : letter - 1]++;
        }
    }
    // The groups.
    std::vector<int> upperRight(k, 0), lowerRight(k, 0);
    for (const bool upper : {true, false}) {
        std::vector<int>& tally = upper ? upperRight : lowerRight;
        for (int s : group(g.right, a.test.groupSize, upper)) {
            const std::uint8_t* m = g.marks.data() + static_cast<std::size_t>(s) * k;
            for (int q = 0; q < k; ++q) tally[q] += m[q] >> 7;
        }
    }
    // The scores.
    const long long total = std::accumulate(g.right.begin(), g.right.end(), 0LL);
    a.test.mean = static_cast<double>(total) / n;
    double squares = 0;
    for (int score : g.right) squares += (score - a.test.mean) * (score - a.test.mean);
    // Divided by n, not n - 1, to agree with p(1 - p), which is the variance of a right-or-wrong
    // item over the same n students.
    a.test.variance = squares / n;
    const double sd = std::sqrt(a.test.variance);

    double pq = 0;
    for (int q = 0; q < k; ++q) {
        ItemStats item;
        item.question = q + 1;
        item.master = quiz.questions[q].masterNumber;
        item.answer = quiz.questions[q].answer.empty() ? ' ' : quiz.questions[q].answer[0];
        item.right = right[q];
        item.facility = static_cast<double>(right[q]) / n;
        item.discrimination = static_cast<double>(upperRight[q] - lowerRight[q]) / a.test.groupSize;
        item.counts = counts[q];
        const double p = item.facility;
        pq += p * (1 - p);
        // A question that everyone or no one got right has an empty side, and equal scores have no
        // deviation; either would divide by zero, so pointBiserial then keeps its initial value.
        if (right[q] > 0 && right[q] < n && a.test.variance > 0) {
            const double meanRight = static_cast<double>(scoreWhenRight[q]) / right[q];
            const double meanWrong = static_cast<double>(total - scoreWhenRight[q]) / (n - right[q]);
            // Scores 3, 2, 1, 0 with the first two students right: the means are 2.5 and 0.5, sd
            // is about 1.118 and p is 0.5, giving 2 / 1.118 * 0.5, about 0.89.
            item.pointBiserial = (meanRight - meanWrong) / sd * std::sqrt(p * (1 - p));
        }
        item.flags = flagsOf(item, n, upperRight[q], lowerRight[q], wrongChoices(quiz.questions[q]));
        a.items.push_back(std::move(item));
    }
    // One question would divide by k - 1 = 0. Three questions with p of 0.75, 0.5 and 0.25 give pq
    // = 0.625; with a variance of 1.25 the result is 1.5 * (1 - 0.5) = 0.75.
    if (k >= 2 && a.test.variance > 0)
        a.test.kr20 = static_cast<double>(k) / (k - 1) * (1 - pq / a.test.variance);
    return a;
}

}  // namespace marvent
