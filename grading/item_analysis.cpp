#include "grading/item_analysis.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "quiz/answer_letter.h"
#include "quiz/choices.h"

namespace marvent {

namespace {

// The size of each group: 27 % of the students, to the nearest whole student, at least one.
int groupSize(int students) {
    return std::max(1, static_cast<int>(std::lround(0.27 * students)));
}

// The students from the highest score to the lowest (or the other way), ties in the order of the rows: the
// first of them are the upper (lower) group. A counting sort by score (scores run from 0 to `most`).
std::vector<int> byScore(const std::vector<int>& scores, int most, bool highestFirst) {
    std::vector<int> start(most + 2, 0);
    for (int score : scores) ++start[(highestFirst ? most - score : score) + 1];
    for (int i = 1; i <= most + 1; ++i) start[i] += start[i - 1];
    std::vector<int> order(scores.size());
    for (int s = 0; s < static_cast<int>(scores.size()); ++s)
        order[start[highestFirst ? most - scores[s] : scores[s]]++] = s;
    return order;
}

// The letters of the question's wrong choices: its recognised choices, else A to E.
std::string wrongChoices(const Question& q) {
    std::string letters;
    if (const auto r = recogniseChoices(q))
        for (const Choice& c : r->choices) letters += c.letter;
    else
        letters = "ABCDE";
    std::erase_if(letters, [&](char l) { return !isAnswerLetter(l) || q.answer == std::string(1, l); });
    return letters;
}

std::vector<std::string> flagsOf(const ItemStats& item, int students, int upperRight, int lowerRight,
                                 const std::string& wrong) {
    std::vector<std::string> flags;
    if (upperRight < lowerRight) flags.push_back("negative discrimination");
    std::string unchosen;
    for (char l : wrong)
        if (item.counts[letterIndex(l)] == 0) unchosen += std::string(unchosen.empty() ? "" : ", ") + l;
    if (!unchosen.empty()) flags.push_back("nobody chose " + unchosen);
    // Compared in whole numbers: right / students against 0.9 and 0.2.
    if (10 * item.right > 9 * students) flags.push_back("facility above 0.9");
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

    // The groups: the first students of the scores from the highest, and from the lowest.
    std::vector<int> highestFirst = byScore(g.right, k, true), lowestFirst = byScore(g.right, k, false);
    highestFirst.resize(a.test.groupSize);
    lowestFirst.resize(a.test.groupSize);
    const std::vector<long long> upperRight = g.rightAmong(highestFirst),
                                 lowerRight = g.rightAmong(lowestFirst);
    // Every student, in order of score: the rights, and the rights weighted by the score.
    std::vector<long long> right, scoreWhenRight;
    g.rightsAndScores(byScore(g.right, k, true), right, scoreWhenRight);
    std::vector<std::array<int, kLetters + 1>> counts(k);  // A to E, then blank
    for (int q = 0; q < k; ++q) {
        for (int l = 0; l < kLetters; ++l) counts[q][l] = g.byCode[q][l + 1];
        counts[q][kLetters] = g.byCode[q][kBlank];
    }
    // The scores.
    const long long total = std::accumulate(g.right.begin(), g.right.end(), 0LL);
    a.test.mean = static_cast<double>(total) / n;
    double squares = 0;
    for (int score : g.right) squares += (score - a.test.mean) * (score - a.test.mean);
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
        if (right[q] > 0 && right[q] < n && a.test.variance > 0) {
            const double meanRight = static_cast<double>(scoreWhenRight[q]) / right[q];
            const double meanWrong = static_cast<double>(total - scoreWhenRight[q]) / (n - right[q]);
            item.pointBiserial = (meanRight - meanWrong) / sd * std::sqrt(p * (1 - p));
        }
        item.flags = flagsOf(item, n, upperRight[q], lowerRight[q], wrongChoices(quiz.questions[q]));
        a.items.push_back(std::move(item));
    }
    if (k >= 2 && a.test.variance > 0)
        a.test.kr20 = static_cast<double>(k) / (k - 1) * (1 - pq / a.test.variance);
    return a;
}

}  // namespace marvent
