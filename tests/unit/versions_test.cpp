// The versions of a test as drawn: reproducible from the seed, each a permutation of the file's questions
// with every question equally likely at every place, and the answer of every question following its
// right choice.
#include "quiz/versions.h"

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

#include "quiz/choices.h"

namespace marvent {
namespace {

std::vector<Question> numberedQuestions(int count) {
    std::vector<Question> qs(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Question& q = qs[static_cast<std::size_t>(i)];
        q.setLine(1, "Question " + std::to_string(i + 1));
        q.setLine(2, "A. first of " + std::to_string(i + 1));
        q.setLine(3, "B. second");
        q.setLine(4, "C. third");
        q.setLine(5, "D. fourth");
        q.answer = std::string(1, static_cast<char>('A' + i % 4));
        q.masterNumber = static_cast<std::int16_t>(100 + i);
    }
    return qs;
}

std::vector<Version> draw(const std::vector<Question>& qs, std::uint64_t seed, bool choices, int count) {
    VersionDrawer drawer(qs, seed, choices);
    std::vector<Version> out;
    for (int i = 0; i < count; ++i) drawer.next(out.emplace_back());
    return out;
}

bool sameVersions(const std::vector<Version>& a, const std::vector<Version>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t v = 0; v < a.size(); ++v) {
        if (a[v].fileNumbers != b[v].fileNumbers || a[v].choiceLetters != b[v].choiceLetters) return false;
        for (std::size_t p = 0; p < a[v].questions.size(); ++p) {
            const Question &x = a[v].questions[p], &y = b[v].questions[p];
            if (x.lines != y.lines || x.answer != y.answer) return false;
        }
    }
    return true;
}

TEST(Versions, TheSameSeedDrawsTheSameVersionsAndAnotherSeedOthers) {
    const std::vector<Question> qs = numberedQuestions(12);
    for (bool choices : {false, true}) {
        EXPECT_TRUE(sameVersions(draw(qs, 18446744, choices, 5), draw(qs, 18446744, choices, 5)));
        EXPECT_FALSE(sameVersions(draw(qs, 18446744, choices, 5), draw(qs, 18446745, choices, 5)));
    }
    // The first versions of a larger set are those of a smaller one: one generator, one version after
    // another.
    const std::vector<Version> three = draw(qs, 5, true, 3), five = draw(qs, 5, true, 5);
    EXPECT_TRUE(sameVersions(three, std::vector<Version>(five.begin(), five.begin() + 3)));
    // The mt19937_64 stream itself, so that a seed gives the same versions with any standard library.
    RandomSource r(5489);
    EXPECT_EQ(r.below(~std::uint64_t{0}), 14514284786278117030ull);
}

TEST(Versions, EveryVersionHoldsEveryQuestionOnceWithItsRightChoice) {
    const std::vector<Question> qs = numberedQuestions(30);
    for (const Version& v : draw(qs, 77, true, 20)) {
        std::vector<int> seen(qs.size(), 0);
        for (std::size_t p = 0; p < v.questions.size(); ++p) {
            const Question& shown = v.questions[p];
            const Question& file = qs[static_cast<std::size_t>(v.fileNumbers[p] - 1)];
            ++seen[static_cast<std::size_t>(v.fileNumbers[p] - 1)];
            EXPECT_EQ(shown.masterNumber, file.masterNumber);
            EXPECT_EQ(shown.trimmedLine(1), file.trimmedLine(1));
            const auto was = recogniseChoices(file), now = recogniseChoices(shown);
            ASSERT_TRUE(now);
            EXPECT_EQ(now->answerChoice(shown.answer)->text(), was->answerChoice(file.answer)->text());
            const std::string& letters = v.choiceLetters[p];
            ASSERT_EQ(letters.size(), 4u);
            for (std::size_t c = 0; c < 4; ++c)
                EXPECT_EQ(now->choices[c].text(), was->choices[letters[c] - 'A'].text());
        }
        EXPECT_EQ(seen, std::vector<int>(qs.size(), 1));
    }
}

// Over many versions from fixed seeds, the count of each question at each place against the even share.
// Every version puts each question at one place and one question at each place, so Pearson's sum over the
// n x n table is (n / (n - 1)) times a chi-square of (n - 1)^2 degrees of freedom: scaled back, it is
// held against the 0.1 % point, which a fair draw passes by chance once in a thousand seeds. Fixed seeds
// make the test deterministic.
TEST(Versions, EachQuestionIsEquallyLikelyAtEachPlace) {
    constexpr int kQuestions = 10, kVersions = 99, kSets = 50;
    const std::vector<Question> qs = numberedQuestions(kQuestions);
    std::vector<std::vector<int>> at(kQuestions, std::vector<int>(kQuestions, 0));
    std::vector<int> answerAt(4, 0);
    for (std::uint64_t seed = 1; seed <= kSets; ++seed) {
        for (const Version& v : draw(qs, seed, true, kVersions)) {
            for (std::size_t p = 0; p < v.questions.size(); ++p) {
                ++at[static_cast<std::size_t>(v.fileNumbers[p] - 1)][p];
                if (v.fileNumbers[p] == 1)
                    ++answerAt[static_cast<std::size_t>(v.questions[p].answer[0] - 'A')];
            }
        }
    }
    const double expected = double(kVersions) * kSets / kQuestions;
    double pearson = 0;
    for (const auto& row : at)
        for (int n : row) pearson += (n - expected) * (n - expected) / expected;
    const double chiSquare = pearson * (kQuestions - 1) / kQuestions;
    RecordProperty("chi_square_positions", std::to_string(chiSquare));
    std::cout << "positions of " << kQuestions << " questions in " << kVersions * kSets
              << " versions: chi-square " << chiSquare << " on 81 degrees of freedom\n";
    EXPECT_LT(chiSquare, 126.1);  // the 0.1 % point of 81 degrees of freedom

    const double answerExpected = double(kVersions) * kSets / 4;
    double answerChi = 0;
    for (int n : answerAt) answerChi += (n - answerExpected) * (n - answerExpected) / answerExpected;
    EXPECT_LT(answerChi, 16.27);  // the 0.1 % point of 3 degrees of freedom
}

}  // namespace
}  // namespace marvent
