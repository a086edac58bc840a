// The item analysis against figures worked out by hand for a small class.
#include "grading/item_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "grading/response_sheet.h"
#include "quiz/quiz_codec.h"
#include "tests/support/take_session.h"

namespace marvent {
namespace {

// Six students, five questions (right answers A B C D A, masters 101 to 105, choices A to D each):
//
//            Q1 Q2 Q3 Q4 Q5   score
//   S1        B  B  C  D  A     4
//   S2        A  B  C  D  B     4
//   S3        A  B  C  A  C     3
//   S4        A  C  C  B  -     2
//   S5        B  B  A  D  -     2
//   S6        A  C  B  A  B     1
//   right     4  4  4  3  1    16
//
// Scores: mean 16/6 = 8/3; squared deviations (16 + 16 + 1 + 4 + 4 + 25)/9, over 6: variance 11/9, standard
// deviation sqrt(11)/3 = 1.1055.
// Groups: 27 % of 6 is 1.62, so 2 each. Upper: S1, S2 (4, 4). Lower: S6 (1), then S4 and S5 tie at 2 and
// the earlier row, S4, is taken.
// Facility: 4/6, 4/6, 4/6, 3/6, 1/6.
// Discrimination, upper share less lower share:
//   Q1 1/2 - 2/2 = -0.5 (S1 wrong, S6 and S4 right)   Q2 2/2 - 0/2 = 1.0   Q3 2/2 - 1/2 = 0.5
//   Q4 2/2 - 0/2 = 1.0                                Q5 1/2 - 0/2 = 0.5
// Point-biserial (M1 - M0) / sd * sqrt(p q), M1 and M0 the mean scores of those right and wrong:
//   Q1 (2.5 - 3) * 3/sqrt(11) * sqrt(2)/3   = -sqrt(2)/(2 sqrt(11))   = -0.2132
//   Q2 (3.25 - 1.5) * 3/sqrt(11) * sqrt(2)/3 = 7 sqrt(2)/(4 sqrt(11)) =  0.7462
//   Q3 the same people right as Q2 but S4 for S5, same scores      =  0.7462
//   Q4 (10/3 - 2) * 3/sqrt(11) * 1/2        = 2/sqrt(11)              =  0.6030
//   Q5 (4 - 2.4) * 3/sqrt(11) * sqrt(5)/6   = 4 sqrt(5)/(5 sqrt(11))  =  0.5394
// KR-20 = 5/4 (1 - sum p q / variance), sum p q = 3 (2/9) + 1/4 + 5/36 = 19/18:
//   5/4 (1 - (19/18) / (11/9)) = 5/4 * 3/22 = 15/88 = 0.1705
// Choices (A B C D E blank): Q1 4 2 0 0 0 0, Q2 0 4 2 0 0 0, Q3 1 1 4 0 0 0, Q4 2 1 0 3 0 0, Q5 1 2 1 0 0 2.
const char* const kClass[] = {"BBCDA", "ABCDB", "ABCAC", "ACCB-", "BBAD-", "ACBAB"};

// The class graded: each row a student's letters by position ("-" or " " for none).
Grades gradeOf(const Quiz& quiz, const std::vector<std::string>& rows, const VersionKeys& keys = {},
               int version = 0) {
    Grader grader(quiz, keys);
    for (const std::string& row : rows) {
        std::vector<std::uint8_t> codes;
        for (char c : row) codes.push_back(letterCode(c));
        grader.add(version, codes.data());
    }
    return grader.finish();
}

TEST(ItemAnalysis, TheHandWorkedClass) {
    const Quiz quiz = decodeQuiz(test::quizWith("ABCDA"));
    const Grades g = gradeOf(quiz, {std::begin(kClass), std::end(kClass)});
    EXPECT_EQ(g.right, (std::vector<int>{4, 4, 3, 2, 2, 1}));
    const ItemAnalysis a = analyseItems(quiz, g);
    EXPECT_EQ(a.test.groupSize, 2);
    EXPECT_NEAR(a.test.mean, 8.0 / 3, 1e-12);
    EXPECT_NEAR(a.test.variance, 11.0 / 9, 1e-12);
    ASSERT_TRUE(a.test.kr20);
    EXPECT_NEAR(*a.test.kr20, 15.0 / 88, 1e-12);

    const double r11 = std::sqrt(11.0), r2 = std::sqrt(2.0), r5 = std::sqrt(5.0);
    struct Expected {
        double facility, discrimination, pointBiserial;
        std::array<int, 6> counts;
        std::vector<std::string> flags;
    };
    const Expected expected[] = {
        {4.0 / 6,
         -0.5,
         -r2 / (2 * r11),
         {4, 2, 0, 0, 0, 0},
         {"negative discrimination", "nobody chose C, D"}},
        {4.0 / 6, 1.0, 7 * r2 / (4 * r11), {0, 4, 2, 0, 0, 0}, {"nobody chose A, D"}},
        {4.0 / 6, 0.5, 7 * r2 / (4 * r11), {1, 1, 4, 0, 0, 0}, {"nobody chose D"}},
        {3.0 / 6, 1.0, 2 / r11, {2, 1, 0, 3, 0, 0}, {"nobody chose C"}},
        {1.0 / 6, 0.5, 4 * r5 / (5 * r11), {1, 2, 1, 0, 0, 2}, {"nobody chose D", "facility below 0.2"}},
    };
    ASSERT_EQ(a.items.size(), 5u);
    for (int q = 0; q < 5; ++q) {
        const ItemStats& i = a.items[q];
        const Expected& e = expected[q];
        EXPECT_EQ(i.question, q + 1);
        EXPECT_EQ(i.master, 101 + q);
        EXPECT_NEAR(i.facility, e.facility, 1e-12) << q + 1;
        EXPECT_NEAR(i.discrimination, e.discrimination, 1e-12) << q + 1;
        ASSERT_TRUE(i.pointBiserial) << q + 1;
        EXPECT_NEAR(*i.pointBiserial, e.pointBiserial, 1e-12) << q + 1;
        EXPECT_EQ(i.counts, e.counts) << q + 1;
        EXPECT_EQ(i.flags, e.flags) << q + 1;
    }
}

// The same class sitting a version with the questions reversed and the choices of each re-lettered: the
// key turns every answer into the file's question and letters, so every figure is the same.
TEST(ItemAnalysis, AVersionGivesTheSameFiguresAsTheFilesOrder) {
    const Quiz quiz = decodeQuiz(test::quizWith("ABCDA"));
    const std::string orders[] = {"BADC", "CDAB", "DCBA", "ABDC",
                                  "BCDA"};  // the version's A is the file's B, ...
    VersionKeys keys;
    for (int p = 0; p < 5; ++p) {
        const int q = 4 - p;
        const char right = quiz.questions[q].answer[0];
        keys[1].push_back({q + 1, static_cast<char>('A' + orders[p].find(right)), orders[p]});
    }
    std::vector<std::string> rows;
    for (const char* student : kClass) {
        std::string row;
        for (int p = 0; p < 5; ++p) {
            const char a = student[4 - p];
            row += a == ' ' ? ' ' : static_cast<char>('A' + orders[p].find(a));
        }
        rows.push_back(row);
    }
    const Grades inFileOrder = gradeOf(quiz, {std::begin(kClass), std::end(kClass)});
    const Grades inVersion = gradeOf(quiz, rows, keys, 1);
    EXPECT_EQ(inVersion.right, inFileOrder.right);
    EXPECT_EQ(inVersion.byCode, inFileOrder.byCode);
    EXPECT_EQ(inVersion.rightBits, inFileOrder.rightBits);
}

TEST(ItemAnalysis, GroupsAndFiguresAtTheEdges) {
    const Quiz quiz = decodeQuiz(test::quizWith("AB"));
    struct Case {
        std::vector<std::string> rows;
        int group;
        bool kr20;
        std::vector<std::string> flags1;
    };
    const Case cases[] = {
        {{"AB"},
         1,
         false,
         {"nobody chose B, C, D", "facility above 0.9"}},  // one student: both groups are he
        {{"AB", "AC"}, 1, true, {"nobody chose B, C, D", "facility above 0.9"}},
        {{"AB", "AB", "AB"}, 1, false, {"nobody chose B, C, D", "facility above 0.9"}},  // equal scores
        {std::vector<std::string>(50, "AC"),
         14,
         false,
         {"nobody chose B, C, D", "facility above 0.9"}},  // 13.5
        {std::vector<std::string>(10, "BD"), 3, false, {"nobody chose C, D", "facility below 0.2"}},
    };
    for (const Case& c : cases) {
        const ItemAnalysis a = analyseItems(quiz, gradeOf(quiz, c.rows));
        EXPECT_EQ(a.test.groupSize, c.group) << c.rows.size();
        EXPECT_EQ(a.test.kr20.has_value(), c.kr20) << c.rows.size();
        EXPECT_FALSE(a.items[0].pointBiserial) << "everybody or nobody right";
        EXPECT_EQ(a.items[0].flags, c.flags1) << c.rows.size();
    }
}

}  // namespace
}  // namespace marvent

namespace marvent {
namespace {

// The figures by their definitions, student by student, for a class too large for the hand: against the
// byte counters, the bits and the sheet reader's four-at-a-time path.
struct Reference {
    std::vector<int> scores;
    std::vector<std::vector<int>> right;     // [student][question]
    std::vector<std::vector<char>> letters;  // [student][question]: the file's letter, ' ' for none
};

TEST(ItemAnalysis, ALargeClassAgreesWithTheDefinitions) {
    constexpr int kQuestions = 70, kStudents = 600;  // over 64 questions (two words), over 255 students
    std::mt19937 random(7);
    std::string key;
    for (int q = 0; q < kQuestions; ++q) key += static_cast<char>('A' + random() % 5);
    const Quiz quiz = decodeQuiz(test::quizWith(key));
    // Version 1: the questions turned around, each question's letters rotated by one.
    VersionKeys keys;
    for (int p = 0; p < kQuestions; ++p) {
        const int q = kQuestions - 1 - p;
        const std::string order = "BCDEA";  // the version's A is the file's B
        keys[1].push_back({q + 1, static_cast<char>('A' + order.find(key[q])), order});
    }
    Reference ref;
    std::string sheet = "student,version";
    for (int p = 1; p <= kQuestions; ++p) sheet += "," + std::to_string(p);
    sheet += "\r\n";
    for (int s = 0; s < kStudents; ++s) {
        const int version = static_cast<int>(random() % 2);
        std::vector<int> right(kQuestions);
        std::vector<char> letters(kQuestions);
        std::string row = "S" + std::to_string(s) + "," + std::to_string(version);
        for (int p = 0; p < kQuestions; ++p) {
            const int roll = static_cast<int>(random() % 100);
            const char given =
                roll < 8 ? ' ' : static_cast<char>('A' + random() % 5);  // in the version's letters
            const int q = version == 0 ? p : kQuestions - 1 - p;
            const char file = given == ' ' || version == 0 ? given : "BCDEA"[given - 'A'];
            letters[q] = file;
            right[q] = given != ' ' && (version == 0 ? given == key[q] : given == keys[1][p].answer);
            row += ",";
            if (given != ' ') row += roll % 3 ? given : static_cast<char>(given - 'A' + 'a');
        }
        sheet += row + "\r\n";
        ref.scores.push_back(std::accumulate(right.begin(), right.end(), 0));
        ref.right.push_back(right);
        ref.letters.push_back(letters);
    }

    Roster roster;
    ResponseRules rules;
    rules.positions = kQuestions;
    rules.versions = {0, 1};
    Grader grader(quiz, keys);
    std::vector<CsvFault> faults;
    readResponses(
        sheet, rules, roster, [&](int v, const std::uint8_t* a) { grader.add(v, a); }, faults);
    ASSERT_TRUE(faults.empty()) << faults[0].message;
    const Grades g = grader.finish();
    EXPECT_EQ(g.right, ref.scores);
    const ItemAnalysis a = analyseItems(quiz, g);

    const int n = kStudents, group = static_cast<int>(std::lround(0.27 * n));
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::vector<int> upper = order, lower = order;
    std::stable_sort(upper.begin(), upper.end(), [&](int x, int y) { return ref.scores[x] > ref.scores[y]; });
    std::stable_sort(lower.begin(), lower.end(), [&](int x, int y) { return ref.scores[x] < ref.scores[y]; });
    double mean = 0, variance = 0, pq = 0;
    for (int x : ref.scores) mean += x;
    mean /= n;
    for (int x : ref.scores) variance += (x - mean) * (x - mean);
    variance /= n;
    for (int q = 0; q < kQuestions; ++q) {
        int right = 0, up = 0, low = 0;
        double sumRight = 0, sumWrong = 0;
        std::array<int, 6> counts{};
        for (int s = 0; s < n; ++s) {
            right += ref.right[s][q];
            (ref.right[s][q] ? sumRight : sumWrong) += ref.scores[s];
            counts[ref.letters[s][q] == ' ' ? 5 : ref.letters[s][q] - 'A']++;
        }
        for (int i = 0; i < group; ++i) up += ref.right[upper[i]][q], low += ref.right[lower[i]][q];
        const double p = static_cast<double>(right) / n;
        pq += p * (1 - p);
        const ItemStats& item = a.items[q];
        EXPECT_EQ(item.right, right) << q;
        EXPECT_NEAR(item.discrimination, static_cast<double>(up - low) / group, 1e-12) << q;
        EXPECT_NEAR(
            *item.pointBiserial,
            (sumRight / right - sumWrong / (n - right)) / std::sqrt(variance) * std::sqrt(p * (1 - p)), 1e-9)
            << q;
        EXPECT_EQ(item.counts, counts) << q;
    }
    EXPECT_NEAR(*a.test.kr20, kQuestions / (kQuestions - 1.0) * (1 - pq / variance), 1e-9);
}

}  // namespace
}  // namespace marvent
