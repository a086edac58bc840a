// A version of the versions command sat at the keyboard: the screens show version 2's questions and
// choices in its order, the results line carries the version so that grade --keys marks it, --record
// stores the answers in the file's order and letters, and keys of another file are refused before the
// sitting.
#include <gtest/gtest.h>

#include <sstream>

#include "formats/csv.h"
#include "quiz/quiz_codec.h"
#include "tests/support/take_session.h"

namespace marvent::test {
namespace {

using namespace keys;

struct Position {
    int question = 0;
    char answer = ' ';
    std::string choices;
};

// The positions of `version` in KEYS.CSV, in order.
std::vector<Position> versionOf(const std::string& keysCsv, int version) {
    std::vector<CsvFault> faults;
    std::vector<Position> positions;
    for (const CsvRow& row : readCsv(keysCsv, ',', faults))
        if (row.fields[0].text == std::to_string(version))
            positions.push_back({std::stoi(row.fields[2].text), row.fields[4].text[0], row.fields[5].text});
    EXPECT_TRUE(faults.empty());
    return positions;
}

TEST(TakeVersion, VersionTwoIsSatInItsOrderGradedWithTheKeysAndRecordedInTheFilesLetters) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    ASSERT_EQ(d.run({"versions", "3", "--seed", "7", "--shuffle-choices"}), 0) << d.err;
    const std::vector<Position> v2 = versionOf(d.read("KEYS.CSV"), 2);
    ASSERT_EQ(v2.size(), 4u);
    // Right at positions 1 to 3, and at 4 the letter after the right one.
    std::string answers;
    for (const Position& p : v2) answers += p.answer;
    answers[3] = static_cast<char>('A' + (answers[3] - 'A' + 1) % 4);

    ScriptedHost h;
    h.line("Ann");
    for (std::size_t p = 0; p < v2.size(); ++p) {
        const Position& at = v2[p];
        h.then([at, p](ScriptedHost& h) {
             EXPECT_TRUE(h.shows("QUESTION " + std::to_string(p + 1) + " OF 4")) << h.dump();
             EXPECT_EQ(h.row(5).substr(0, 11), "QUESTION " + std::to_string(at.question) + " ");
             for (int c = 0; c < 4; ++c)
                 EXPECT_EQ(h.row(6 + c).substr(0, 12), std::string(1, static_cast<char>('A' + c)) +
                                                           ". CHOICE " + std::to_string(at.question) +
                                                           at.choices[static_cast<std::size_t>(c)])
                     << h.dump();
         }).type(std::string(1, answers[p]));
    }
    h.type("y").key(kEnter);
    ASSERT_EQ(d.run({"take", "--keys", "KEYS.CSV", "--test-version", "2", "--record"}, &h), 0) << d.err;

    const std::string results = d.read("RESULTS.CSV");
    const std::string line = "Ann,2,3,4," + std::string(1, answers[0]) + "," + answers[1] + "," + answers[2] +
                             "," + answers[3] + "\r\n";
    EXPECT_TRUE(results.ends_with(line)) << results;
    ASSERT_EQ(d.run({"grade", "RESULTS.CSV", "--keys", "KEYS.CSV"}), 0) << d.err;
    EXPECT_EQ(d.out, "student,version,right,questions,percent\r\nAnn,2,3,4,75.0\r\n");

    // The grade record in the file's order and letters: the file's answers where the student was right.
    const Quiz recorded = decodeQuiz(d.read("QUIZ.DAT"));
    EXPECT_EQ(recorded.header.gradeValue, 3);
    for (std::size_t p = 0; p < v2.size(); ++p) {
        const Question& q = recorded.questions[static_cast<std::size_t>(v2[p].question - 1)];
        const char fileLetter = v2[p].choices[static_cast<std::size_t>(answers[p] - 'A')];
        EXPECT_EQ(q.studentAnswer, std::string(1, fileLetter)) << "position " << p + 1;
        EXPECT_EQ(q.studentAnswer == q.answer, p < 3);
    }
}

TEST(TakeVersion, KeysThatDoNotFitTheFileAreRefusedBeforeTheSitting) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"another file's keys",
         {"--keys", "KEYS.CSV", "--test-version", "1", "-f", "OTHER.DAT"},
         "but the file has 5 questions"},
        {"a version the keys lack", {"--keys", "KEYS.CSV", "--test-version", "5"}, "holds no version 5"},
        {"an answer that is not the file's",
         {"--keys", "WRONG.CSV", "--test-version", "1"},
         "the keys give the answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SittingDir d;
        d.write("QUIZ.DAT", quizWith("BCAD"));
        d.write("OTHER.DAT", quizWith("BCADA"));
        ASSERT_EQ(d.run({"versions", "2", "--seed", "7"}), 0) << d.err;
        std::string wrong = d.read("KEYS.CSV");
        const std::size_t row = wrong.find("\r\n1,1,");
        wrong[wrong.find(',', wrong.find(',', wrong.find(',', wrong.find(',', row + 2) + 1) + 1) + 1) + 1] =
            'E';  // version 1, position 1: answer E
        d.write("WRONG.CSV", wrong);
        ScriptedHost h;
        std::vector<std::string> args = {"take"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(d.run(args, &h), 1);
        EXPECT_NE(d.err.find(c.message), std::string::npos) << d.err;
        EXPECT_FALSE(h.ran()) << "the sitting began";
        EXPECT_FALSE(d.exists("RESULTS.CSV"));
    }
}

}  // namespace
}  // namespace marvent::test
