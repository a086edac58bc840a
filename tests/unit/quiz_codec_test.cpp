// A Quiz from a file's bytes and back: the fields, the end of the list, what lies around it.
#include "quiz/quiz_codec.h"

#include <gtest/gtest.h>

#include "quiz/append.h"
#include "quiz/question_records.h"
#include "quizfile/record_layout.h"

namespace marvent {
namespace {

// Builds the bytes of one record through the encoder. Reference "R1 " and student answer "C" are
// the same in each record, so that the later tests can tell a carried field from an unset one.
std::string question(std::string_view line1, char answer, std::int16_t master) {
    Question q;
    q.setLine(1, line1);
    q.answer = std::string(1, answer);
    q.reference = "R1 ";
    q.masterNumber = master;
    q.studentAnswer = "C";
    return encodeQuestionRecord(q);
}

// An empty file still encodes to two records: the header, naming record 2 as the end, and the end
// record, naming record 3 as the next. Byte 79 is the low byte of field 2, which holds that number
// in both.
TEST(QuizCodec, EmptyFileHoldsNoQuestionsAndEncodesWithEndAtRecordTwo) {
    const Quiz quiz = decodeQuiz("");
    EXPECT_TRUE(quiz.questions.empty());
    EXPECT_EQ(endRecordOf(""), 2);
    const std::string bytes = encodeQuiz(quiz);
    ASSERT_EQ(bytes.size(), 2u * kRecordSize);
    EXPECT_EQ(bytes[79], 2);
    EXPECT_EQ(bytes[kRecordSize], '0');
    EXPECT_EQ(bytes[kRecordSize + 79], 3);
}

TEST(QuizCodec, RoundTripKeepsEveryByteOfAWellFormedFile) {
    Quiz quiz;
    quiz.header.headerText = "HDR01";
    quiz.header.gradeValue = -7;
    // Four letters and 21 blanks make up the 25 characters of the name field.
    quiz.header.studentName = std::string("ANNE") + std::string(21, ' ');
    quiz.header.gradeCount = 3;
    for (int i = 1; i <= 3; ++i) quiz.questions.push_back(decodeQuestionRecord(question("Q", 'B', i)));
    // 700 is more than one record and not a multiple of 640, so these bytes have to be kept as
    // they are and not as records.
    quiz.afterEnd = std::string(700, 'x');
    const std::string bytes = encodeQuiz(quiz);
    // Header, three questions and the end record make five; the end record is number 5, starts at
    // byte 4 * 640 and names 6.
    EXPECT_EQ(bytes.size(), 5u * kRecordSize + 700);
    EXPECT_EQ(bytes[79], 5);
    EXPECT_EQ(bytes[4 * kRecordSize + 79], 6);
    const Quiz back = decodeQuiz(bytes);
    ASSERT_EQ(back.questions.size(), 3u);
    EXPECT_EQ(back.questions[2].masterNumber, 3);
    EXPECT_EQ(back.questions[0].reference, "R1 ");
    EXPECT_EQ(back.header.studentName.substr(0, 4), "ANNE");
    EXPECT_EQ(back.afterEnd.size(), 700u);
    EXPECT_EQ(encodeQuiz(back), bytes);
}

TEST(QuizCodec, DamagedHeaderFindsTheEndByTheRecords) {
    // The header names record 9 of a four-record file: the list ends at the first end record.
    Quiz quiz;
    quiz.questions.push_back(decodeQuestionRecord(question("one", 'A', 1)));
    quiz.questions.push_back(decodeQuestionRecord(question("two", 'A', 2)));
    std::string bytes = encodeQuiz(quiz);
    // The file has only four records, so 9 points past its last one.
    bytes[79] = 9;
    EXPECT_EQ(endRecordOf(bytes), 4);
    EXPECT_EQ(decodeQuiz(bytes).questions.size(), 2u);
    // No end record at all: the list runs to the end of the file, a partial record counting as held and
    // completed with zero bytes.
    bytes.resize(3 * kRecordSize - 100);
    // The 1820 bytes left are the header, one whole question and 540 bytes of the second. That
    // part counts as record 3, which puts the end at 4.
    EXPECT_EQ(endRecordOf(bytes), 4);
    const Quiz cut = decodeQuiz(bytes);
    ASSERT_EQ(cut.questions.size(), 2u);
    EXPECT_EQ(cut.questions[1].trimmedLine(1), "two");
    EXPECT_EQ(cut.questions[1].studentAnswer, std::string(1, '\0'));
}

TEST(Append, CarriesTheOldEndRecordsFieldsAndClearsTheGrade) {
    Quiz quiz;
    quiz.questions.push_back(decodeQuestionRecord(question("one", 'A', 1)));
    // The rest of an end record starts at byte 158, with field 3. An offset in the record is
    // therefore 158 less in this string.
    quiz.endRecordRest = encodeQuestionRecord(quiz.questions[0]).substr(158);
    quiz.header.gradeCount = 2;
    Question typed;
    typed.setLine(1, "two");
    typed.answer = "D";
    appendToQuiz(quiz, {typed});
    ASSERT_EQ(quiz.questions.size(), 2u);
    EXPECT_EQ(quiz.questions[1].masterNumber, 2);
    EXPECT_EQ(quiz.questions[1].reference, "R1 ");
    EXPECT_EQ(quiz.questions[1].studentAnswer, "C");
    EXPECT_FALSE(quiz.header.hasGradeRecord());
    // The answer is byte 632 of a record and so byte 474 here. It is now the typed "D", not the
    // "A" put in above: the rest follows the question just appended.
    EXPECT_EQ(quiz.endRecordRest.substr(632 - 158, 1), "D");

    // With no earlier end record to carry from, the reference is blank and the numbering starts at
    // 1.
    Quiz empty = decodeQuiz("");
    appendToQuiz(empty, {typed});
    EXPECT_EQ(empty.questions[0].reference, "   ");
    EXPECT_EQ(empty.questions[0].masterNumber, 1);
}

// The append on records gives the very file that the append on questions gives, behind the questions of
// a file or in their place; a record that keeps its own values keeps them.
TEST(Append, OnRecordsMakesTheFileTheQuestionsAppendMakes) {
    Quiz quiz;
    quiz.questions.push_back(decodeQuestionRecord(question("one", 'A', 1)));
    quiz.endRecordRest = encodeQuestionRecord(quiz.questions[0]).substr(158);
    quiz.header.gradeCount = 2;
    quiz.afterEnd = "tail";
    const std::string typed = question("two", 'D', 9), carried = question("three", 'B', 7);
    for (const bool replace : {false, true}) {
        Quiz expected = quiz;
        if (replace) expected.questions.clear();
        appendToQuiz(expected, {decodeQuestionRecord(typed), decodeQuestionRecord(carried)});
        Question& kept = expected.questions.back();
        kept.reference = "R1 ", kept.studentAnswer = "C", kept.masterNumber = 7;
        expected.endRecordRest = encodeQuestionRecord(kept).substr(158);

        Quiz got = quiz;
        RecordAppend records(got, replace);
        records.add(question("dropped", 'A', 1), false, false);
        records.dropFrom(0);
        records.add(typed, false, false);
        records.add(carried, true, true);
        EXPECT_EQ(records.added(), 2u);
        records.settle(got);
        EXPECT_EQ(records.take(got), encodeQuiz(expected)) << "replace " << replace;
    }
}

// The questions read one at a time from a file's bytes are those decodeQuiz finds, a partial last record
// completed with zero bytes, nothing behind the end record.
TEST(QuizCodec, QuestionRecordsAreTheQuestionsOfTheFile) {
    Quiz quiz;
    for (int i = 1; i <= 3; ++i) quiz.questions.push_back(decodeQuestionRecord(question("Q", 'A' + i, i)));
    quiz.afterEnd = std::string(kRecordSize, 'x');
    std::string bytes = encodeQuiz(quiz);
    std::string cut = bytes;
    cut[79] = 9;  // no end record where the header says: the list runs to the end, a partial record last
    cut.resize(3 * kRecordSize + 300);
    for (const std::string& file : {bytes, cut}) {
        const Quiz whole = decodeQuiz(file);
        const Quiz header = decodeQuiz(file, false);
        const QuestionRecords records(header, file);
        ASSERT_EQ(records.size(), whole.questions.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(records[i].lines, whole.questions[i].lines);
            EXPECT_EQ(encodeQuestionRecord(records[i]), encodeQuestionRecord(whole.questions[i]));
        }
    }
}

}  // namespace
}  // namespace marvent
