// marvent import: what it stores, what it tells, and that nothing is written on any error.
#include <gtest/gtest.h>

#include "quizfile/record_layout.h"
#include "tests/commands/quiz_values.h"
#include "tests/support/command_dir.h"

namespace marvent::test {
namespace {

// Three questions whose end record carries the reference "R7 " and the student answer "x", under a
// header with a grade record.
std::string threeQuestionFile() {
    // Starts from an empty file's content, so the three questions appended next are the only ones
    // and the end record follows them as the fourth.
    Quiz quiz = decodeQuiz("");
    appendToQuiz(quiz, {questionOf({"One?", "A. a", "B. b"}), questionOf({"Two?", "A. a", "B. b"}),
                        questionOf({"Three?", "A. a", "B. b"})});
    // The offsets 633 and 639 count from the start of a whole question record, while endRecordRest
    // begins at byte 158 of one, so these writes land at 475 and 481. They come after appendToQuiz
    // so that the append cannot overwrite them. Each replaces as many characters as it writes,
    // which keeps the record's length.
    quiz.endRecordRest.replace(633 - 158, 3, "R7 ");
    quiz.endRecordRest.replace(639 - 158, 1, "x");
    // These three values give the header a grade record to lose: the import tests expect a warning
    // that names ANNE, then hasGradeRecord() false. The name is replaced in place, four characters
    // for four, so the field keeps its width of 25.
    quiz.header.gradeCount = 2;
    quiz.header.gradeValue = 90;
    quiz.header.studentName.replace(0, 4, "ANNE");
    return encodeQuiz(quiz);
}

constexpr const char* kTwoGift =
    "::Long:: This question's text is long enough that it has to be wrapped at the last blank before "
    "column 80 of the record {=a right choice whose text is also long enough to be wrapped onto a "
    "second line behind three blanks ~wrong}\n"
    "\n"
    "Short? {~x =y ~z}\n";

// Checks an append field by field: what the questions hold, what the first new one takes over from
// the old end record, and what the header and the new end record hold afterwards.
TEST(ImportCommand, StoresWhatTheMenusAppendStores) {
    CommandDir d;
    d.write("QUIZ.DAT", threeQuestionFile());
    d.write("in.gift", kTwoGift);
    const CommandResult r = d.run({"import", "gift", "in.gift"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "imported 2 questions as questions 4 to 5\n");
    EXPECT_EQ(r.err,
              "marvent: QUIZ.DAT: warning: the grade record of ANNE is cleared, as an append clears it\n");

    const std::string file = d.read("QUIZ.DAT");
    const Quiz quiz = decodeQuiz(file);
    ASSERT_EQ(quiz.questions.size(), 5u);
    // Records count from 1: the header is record 1, the five questions are 2 to 6, and the end
    // record follows as 7. A wrong number here would make a reader end the list at the wrong
    // place.
    EXPECT_EQ(file[79], 7);  // the header names the end record, record 7
    EXPECT_FALSE(quiz.header.hasGradeRecord());
    EXPECT_EQ(quiz.header.studentName, std::string(25, ' '));
    // Index 3 is the first imported question, behind the three that were there. With "A. " before
    // it, the choice's text up to "second" takes 76 characters; " line" would make 81, past 79, so
    // it goes to the next line, indented by the width of "A. ".
    const Question& q4 = quiz.questions[3];
    EXPECT_EQ(q4.trimmedLine(1),
              "This question's text is long enough that it has to be wrapped at the last blank");
    EXPECT_EQ(q4.trimmedLine(2), "before column 80 of the record");
    EXPECT_EQ(q4.trimmedLine(3),
              "A. a right choice whose text is also long enough to be wrapped onto a second");
    EXPECT_EQ(q4.trimmedLine(4), "   line behind three blanks");
    EXPECT_EQ(q4.trimmedLine(5), "B. wrong");
    EXPECT_EQ(q4.answer, "A");
    EXPECT_EQ(q4.masterNumber, 4);
    // The GIFT input gives neither a reference nor a student answer. Both come from the old end
    // record, whose place question 4 takes: the leftover bytes that threeQuestionFile() put there
    // show through in the new question.
    EXPECT_EQ(q4.reference, "R7 ");
    EXPECT_EQ(q4.studentAnswer, "x");
    const Question& q5 = quiz.questions[4];
    EXPECT_EQ(q5.trimmedLine(2), "A. x");
    // The = stands before the second of the three answers, so the letter is B.
    EXPECT_EQ(q5.answer, "B");
    EXPECT_EQ(q5.masterNumber, 5);
    // The end record's leftovers are those of the last question, as at the console.
    EXPECT_EQ(quiz.endRecordRest, encodeQuestionRecord(q5).substr(158));
}

TEST(ImportCommand, DryRunTellsAndWritesNothing) {
    CommandDir d;
    const std::string before = threeQuestionFile();
    d.write("QUIZ.DAT", before);
    std::string gift;
    // A blank line separates GIFT questions, hence the two line breaks. Twelve questions behind
    // the file's three get the numbers 4 to 15.
    for (int i = 1; i <= 12; ++i) gift += "Q" + std::to_string(i) + "? {=a ~b}\n\n";
    d.write("in.gift", gift);
    CommandResult r = d.run({"import", "gift", "in.gift", "--dry-run"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "would import 12 questions as questions 4 to 15\n");
    // The whole file is compared byte for byte, so a cleared grade record or a changed end record
    // would show up as well as an added question.
    EXPECT_EQ(d.read("QUIZ.DAT"), before);

    // The option -f names another quiz file. NEW.DAT does not exist, so there is nothing to
    // replace: the numbers start at 1, the message has no "in place of" part, and the dry run must
    // not create the file.
    r = d.run({"import", "gift", "in.gift", "--dry-run", "--replace", "-f", "NEW.DAT"});
    EXPECT_EQ(r.out, "would import 12 questions as questions 1 to 12\n");
    EXPECT_FALSE(d.exists("NEW.DAT"));
    // The input "-" reads the text given as the second argument of run(). This also covers the
    // singular wording for one question, and the count of 3 shows that the earlier dry runs left
    // QUIZ.DAT alone.
    r = d.run({"import", "gift", "-", "--dry-run", "--replace"}, "Only? {=a ~b}\n");
    EXPECT_EQ(r.out, "would import 1 question as question 1 in place of the 3 questions of QUIZ.DAT\n");
}

TEST(ImportCommand, ReplaceWithLosslessCsvRestoresTheFields) {
    CommandDir d;
    d.write("QUIZ.DAT", threeQuestionFile());
    d.write("in.csv",
            "line2,answer,master,reference,student_answer,line1\r\n"
            "A. yes,b,-12,R1,C,\"  Indented stem   \"\r\n"
            ",,,,,\r\n"
            ",,,,,0 begins it\r\n");
    const CommandResult r = d.run({"import", "csv", "in.csv", "--replace"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "imported 2 questions as questions 1 to 2 in place of the 3 questions of QUIZ.DAT\n");
    const Quiz quiz = decodeQuiz(d.read("QUIZ.DAT"));
    ASSERT_EQ(quiz.questions.size(), 2u);
    const Question& q = quiz.questions[0];
    // The leading blanks are kept because they are part of the stem. Trailing ones cannot be told
    // from the padding: two blanks and "Indented stem" make 15 characters, and 64 blanks fill the
    // line to 79.
    EXPECT_EQ(q.lines[0], "  Indented stem" + std::string(79 - 15, ' '));
    EXPECT_EQ(q.trimmedLine(2), "A. yes");
    EXPECT_EQ(q.answer, "b");  // as carried
    EXPECT_EQ(q.masterNumber, -12);
    // A reference shorter than its field is padded with blanks to three characters.
    EXPECT_EQ(q.reference, "R1 ");
    EXPECT_EQ(q.studentAnswer, "C");
    // No master number given: the question's number, as an append gives it.
    EXPECT_EQ(quiz.questions[1].masterNumber, 2);
    EXPECT_EQ(quiz.questions[1].trimmedLine(1), "0 begins it");
    EXPECT_NE(r.err.find("in.csv:4:1: warning: line 1 begins with \"0\": the question stays hidden from the "
                         "printed test"),
              std::string::npos)
        << r.err;
}

// A stem that begins with "0" would end the list when the file is read, hiding this question and
// those behind it. No QUIZ.DAT exists beforehand, so the import creates it, and the place in the
// warning names the input "-" as <stdin>.
TEST(ImportCommand, LineOneBeginningWithZeroGetsABlank) {
    CommandDir d;
    const CommandResult r = d.run({"import", "aiken", "-"}, "0 or 1?\nA. 0\nB. 1\nANSWER: B\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.err,
        "marvent: <stdin>:1:1: warning: line 1 begins with \"0\", which QUIZ.DAT reads as the end of the "
        "list: stored with a blank before it\n");
    EXPECT_EQ(decodeQuiz(d.read("QUIZ.DAT")).questions[0].trimmedLine(1), " 0 or 1?");
}

TEST(ImportCommand, SkipBadImportsTheRestAndListsEachSkipped) {
    CommandDir d;
    d.write("a.aiken",
            "Good?\nA. y\nB. n\nANSWER: A\n\nBad?\nA. y\nANSWER: A\n\nGood too?\nA) y\nB) n\nANSWER: b\n");
    const CommandResult r = d.run({"import", "aiken", "a.aiken", "--skip-bad"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "imported 2 questions as questions 1 to 2 (1 skipped)\n");
    EXPECT_EQ(r.err,
              "marvent: a.aiken:8:1: warning: skipped question 2: 1 choice before \"ANSWER:\"; a question "
              "has at least 2\n");
    const Quiz quiz = decodeQuiz(d.read("QUIZ.DAT"));
    ASSERT_EQ(quiz.questions.size(), 2u);
    // Aiken's answer "b" is stored as a capital, unlike the CSV layout above, which stores the
    // letter as carried. The same question also shows that choices may be written "A)" as well as
    // "A.".
    EXPECT_EQ(quiz.questions[1].answer, "B");
}

TEST(ImportCommand, EveryErrorOfEveryInputInOrderAndNothingWritten) {
    CommandDir d;
    const std::string before = threeQuestionFile();
    d.write("QUIZ.DAT", before);
    // Columns count characters, not bytes: the second Ł is at column 13, though the Ł and the Ω
    // before it take two bytes each in UTF-8. The Ω gives no error because the file's code page
    // has it.
    d.write("a.gift", "Two right {=a =b ~c}\n\nFine {=a ~b}\n\nŁ and Ω and Ł {=a ~b}\n");
    d.write("b.gift", "No answers here\n");
    // The error in a.gift does not stop the reading: b.gift is still checked, so one run tells
    // everything there is to mend. "Fine" is a good question, but without --skip-bad it is not
    // stored either.
    const CommandResult r = d.run({"import", "gift", "a.gift", "b.gift"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "marvent: a.gift:1:1: 2 right answers; a question has exactly one\n"
              "marvent: a.gift:5:1: U+0141 'Ł' cannot be stored in QUIZ.DAT (--fold=letters writes L)\n"
              "marvent: a.gift:5:13: U+0141 'Ł' cannot be stored in QUIZ.DAT (--fold=letters writes L)\n"
              "marvent: b.gift:1:1: no answers in braces: a description is not a multiple-choice question\n"
              "marvent: nothing imported; QUIZ.DAT is unchanged (--skip-bad imports the others)\n");
    EXPECT_EQ(d.read("QUIZ.DAT"), before);
}

TEST(ImportCommand, NeverPastTheFormatsLimitAndWarnedPastThePrintedTest) {
    CommandDir d;
    d.write("QUIZ.DAT", fileOf(std::vector<Question>(kMostQuestions - 1, questionOf({"Q", "A. a", "B. b"}))));
    // The input is read no further than the question that would go past the limit.
    d.write("two.aiken", "R\nA. a\nB. b\nANSWER: A\n\nS\nA. a\nB. b\nANSWER: A\n\nT\nunread\n");
    d.write("broken.aiken", "U\nunread\n");
    // The unfinished question T and the whole of broken.aiken would each give an error of their
    // own if they were read. Their absence from the messages shows that reading stops at question
    // S.
    CommandResult r = d.run({"import", "aiken", "two.aiken", "broken.aiken"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "marvent: two.aiken:6:1: question 2 would take QUIZ.DAT past 32765 questions; the rest of the "
              "input is not read\n"
              "marvent: nothing imported; QUIZ.DAT is unchanged\n");
    EXPECT_EQ(decodeQuiz(d.read("QUIZ.DAT")).questions.size(), 32764u);

    // Here 199 and 2 make 201, one more than the printed test covers. That is only a warning, so
    // the status stays 0. The stems R and S differ from the "Q" of the stored questions; a match
    // would add duplicate warnings to the expected text.
    d.write("QUIZ.DAT", fileOf(std::vector<Question>(199, questionOf({"Q", "A. a", "B. b"}))));
    d.write("two.aiken", "R\nA. a\nB. b\nANSWER: A\n\nS\nA. a\nB. b\nANSWER: A\n");
    r = d.run({"import", "aiken", "two.aiken"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.err,
        "marvent: QUIZ.DAT: warning: will hold 201 questions; the printed test covers questions 1 to 200\n");
}

TEST(ImportCommand, FilesThatCannotBeUsed) {
    CommandDir d;
    d.write("in.gift", "Q {=a ~b}\n");
    // The first input is good and the second is missing. The inputs must all be readable before
    // anything is stored, so QUIZ.DAT is not even created.
    CommandResult r = d.run({"import", "gift", "in.gift", "missing.gift"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marvent: missing.gift: no such file\n");
    EXPECT_FALSE(d.exists("QUIZ.DAT"));

    d.write("QUIZ.DAT", threeQuestionFile());
    // Holds the lock until the test ends. It is declared after the CommandDir, so it is destroyed
    // before it and the file is released first.
    std::unique_ptr<File> held;
    // An assertion that stops the test, since without the lock the import below would succeed and
    // change the file. A shared lock is enough to keep the import out, because it needs the file
    // for writing.
    ASSERT_EQ(d.files->openExisting("QUIZ.DAT", LockKind::Shared, held), 0);
    r = d.run({"import", "gift", "in.gift"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "marvent: QUIZ.DAT is in use by another MARVENT\n");
    EXPECT_EQ(d.read("QUIZ.DAT"), threeQuestionFile());

    // Standard input can be read only once, so naming it twice is an error of the command line,
    // with status 2. The lock is still held here: status 2 instead of 3 shows that the arguments
    // are checked before the quiz file is opened. The same holds for the unknown format below.
    r = d.run({"import", "gift", "-", "-"});
    EXPECT_EQ(r.status, 2);
    r = d.run({"import", "yaml", "in.gift"});
    EXPECT_EQ(r.status, 2);
}

// Bad inputs, each with the message and the place it gives; every one leaves QUIZ.DAT as it was.
TEST(ImportCommand, BadInputs) {
    struct Case {
        const char* format;
        // A std::string and not a pointer, because one input is put together at run time from 80
        // repeated characters.
        std::string input;
        const char* told;  // the first line on standard error, behind "marvent: in:"
    };
    // Each place is line:column, counted from 1 and in characters: the ő after an é in the CSV row
    // is at column 8, though the é takes two bytes. In JSON a character written as an escape is
    // reported at the opening quote of its string (2:14), one written directly at its own column
    // (2:16). The limit of 8 lines counts stem and choices together: seven stem lines and two
    // choices need 9.
    const Case cases[] = {
        // GIFT
        {"gift", "Q {=a ~b ~c ~d ~e ~f}\n", "1:1: 6 choices; a question has at most 5"},
        {"gift", "Q {~a ~b}\n", "1:1: no right answer: one answer must be = or weigh %100%"},
        {"gift", "Q {=a}\n", "1:1: a short-answer question (answers only with =) is not multiple choice"},
        {"gift", "Q {=a -> 1 =b -> 2}\n", "1:1: a matching question is not multiple choice"},
        {"gift", "Q {#3.14:0.01}\n", "1:4: a numerical question is not multiple choice"},
        {"gift", "\n\nQ {\n=a\n~b\n", "3:3: the '{' of the answers is not closed"},
        {"gift", "::Title Q {=a ~b}\n", "1:1: the title's \"::\" is not closed"},
        {"gift", "Q {=a ~b} then {=c ~d}\n", "1:16: a second set of answers: a question has one"},
        {"gift", "Q {a =b ~c}\n", "1:4: an answer begins with = (the right one) or ~ (a wrong one)"},
        {"gift", "Q {=a ~%x%b}\n", "1:8: a weight is written %number%, as %50%"},
        {"gift", "Tab\there {=a ~b}\n", "1:4: U+0009 cannot be stored in QUIZ.DAT"},
        {"gift", "Q {=a ~\xff}\n", "1:8: invalid UTF-8"},
        {"gift", "Q {=a ~b ~€}\n", "1:11: U+20AC '€' cannot be stored in QUIZ.DAT"},
        {"gift", "L1\nL2\nL3\nL4\nL5\nL6\nL7 {=a ~b}\n",
         "1:1: question 1 needs 9 lines; a question holds at most 8"},
        {"gift", "::Named:: Q\n\\nQ\\nQ\\nQ\\nQ\\nQ\\nQ {=a ~b}\n",
         "1:1: question 1 (Named) needs 10 lines; a question holds at most 8"},
        // Aiken
        {"aiken", "Q\nA. a\nB. b\n", "1:1: no \"ANSWER: \" line ends the question"},
        {"aiken", "Q\nA. a\nB. b\nANSWER: C\n", "4:1: the answer C names none of the choices"},
        {"aiken", "Q\nA. a\nC. c\nANSWER: A\n",
         "3:1: a line here is choice B (\"B. text\") or \"ANSWER: letter\""},
        {"aiken", "Q\nA. a\nB. b\nANSWER:\n", "4:1: \"ANSWER:\" is followed by one letter, as \"ANSWER: B\""},
        {"aiken", "Q\nA. a\nB. b\nC. c\nD. d\nE. e\nF. f\nANSWER: A\n",
         "8:1: 6 choices; a question has at most 5"},
        {"aiken", "Stem Ž\nA. a\nB. b\nANSWER: A\n",
         "1:6: U+017D 'Ž' cannot be stored in QUIZ.DAT (--fold=letters writes Z)"},
        // Moodle XML
        {"moodle-xml", "<quiz><question type=\"multichoice\">\n<questiontext><text>Q</text>",
         "2:28: not well-formed XML: Start-end tags mismatch"},
        {"moodle-xml", "<questions/>", "1:1: no <quiz> element: not a Moodle XML quiz"},
        {"moodle-xml", "<quiz>\n  <question type=\"essay\"/>\n</quiz>",
         "2:3: a question of type \"essay\" is not multiple choice"},
        {"moodle-xml",
         "<quiz><question type=\"multichoice\"><single>false</single>"
         "<answer fraction=\"50\"><text>a</text></answer><answer fraction=\"50\"><text>b</text></answer>"
         "</question></quiz>",
         "1:7: several right answers allowed (single is false): a question has exactly one"},
        {"moodle-xml",
         "<quiz><question type=\"multichoice\">\n<answer "
         "fraction=\"1OO\"><text>a</text></answer></question></quiz>",
         "1:7: 0 choices; a question has at least 2"},
        {"moodle-xml",
         "<quiz><question type=\"multichoice\"><questiontext "
         "format=\"html\"><text>&lt;b&gt;Łódź&lt;/b&gt;</text>"
         "</questiontext></question></quiz>",
         "1:7: 0 choices; a question has at least 2"},
        {"moodle-xml",
         "<quiz><question type=\"truefalse\"><answer "
         "fraction=\"100\"><text>yes</text></answer></question></quiz>",
         "1:7: a true/false question has one answer of fraction 100"},
        // CSV
        {"csv", "",
         "1:1: no rows: the first row names the columns: number,master,reference,answer,"
         "student_answer,line1,...,line8 or number,question,A,B,C,D,E,answer"},
        {"csv", "a,b\n1,2\n",
         "1:1: the first row names the columns: number,master,reference,answer,"
         "student_answer,line1,...,line8 or number,question,A,B,C,D,E,answer"},
        {"csv", "question,A,B\nQ,a,b\n",
         "1:1: no column \"answer\" in the first row: the choices layout reads the columns number, question, "
         "A to E and answer (their names in any case)"},
        {"csv", "line1,line1\nx,y\n", "1:7: a second column \"line1\""},
        {"csv", "line1,answer\n" + std::string(80, 'x') + ",A\n",
         "2:1: line 1 holds 80 characters; a line holds at most 79"},
        {"csv", "line1,reference\nx,ABCD\n", "2:3: the reference holds 4 characters; it holds at most 3"},
        {"csv", "line1,master\nx,40000\n", "2:3: the master number is a whole number from -32768 to 32767"},
        {"csv", "line1,line2\nx,\"two\nlines\"\n", "2:3: line 2 holds a line break"},
        {"csv", "line1\nx,y\n", "2:3: a field beyond the columns that the first row names"},
        {"csv", "line1\nsay \"hi\"\n", "2:5: quote inside an unquoted field"},
        {"csv", "question;A;B;C;answer\nQ;a;;c;A\n", "2:5: choice B is empty, and a later one is not"},
        {"csv", "question,A,B,answer\nQ,a,b,C\n", "2:7: the answer names none of the choices A to B"},
        {"csv", "question,A,B,answer\n\"é ok, ő not\",a,b,A\n",
         "2:8: U+0151 'ő' cannot be stored in QUIZ.DAT (--fold=letters writes o)"},
        // JSON
        {"json", "{\"format\": \"marvent-quiz\", \"version\": 1, \"questions\": [}",
         "1:56: not valid JSON: syntax error while parsing value - unexpected '}'; expected '[', '{', or a "
         "literal"},
        {"json", "[1, 2]",
         "1:1: not a MARVENT question list: the top is an object {\"format\": \"marvent-quiz\", ...}"},
        {"json", "{\"format\": \"quiz\"}",
         "1:12: not a MARVENT question list: \"format\" is \"marvent-quiz\""},
        {"json", "{\"format\": \"marvent-quiz\", \"version\": 2}",
         "1:39: an unknown version: this MARVENT reads \"version\": 1"},
        {"json", "{\"format\": \"marvent-quiz\", \"version\": 1, \"format\": \"x\"}",
         "1:42: the member \"format\" is named twice"},
        {"json", "{\"format\": \"marvent-quiz\", \"version\": 1}", "1:1: \"questions\" is a list [...]"},
        {"json", "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n  {\"lines\": [\"a\", 7]}]}",
         "2:19: line 2 is a string"},
        {"json",
         "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n  {\"lines\": [], \"master\": 1.5}]}",
         "2:27: \"master\" is a whole number from -32768 to 32767"},
        {"json",
         "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n  {\"lines\": [\"x\\u0141y\"]}]}",
         "2:14: U+0141 'Ł' cannot be stored in QUIZ.DAT (--fold=letters writes L)"},
        {"json", "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n  {\"lines\": [\"xŁy\"]}]}",
         "2:16: U+0141 'Ł' cannot be stored in QUIZ.DAT (--fold=letters writes L)"},
        {"json",
         "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n  {\"stem\": \"Q\", \"choices\": "
         "[\"a\", \"b\"], \"answer\": \"c\"}]}",
         "2:50: \"answer\" is the letter of one of the choices"},
        {"json", "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n  {\"number\": 1}]}",
         "2:3: a question has \"lines\", or \"stem\" and \"choices\""},
        {"json", "{\"format\":\"marvent-quiz\",\"version\":1,\"headerText\":\"TOOLONG\",\"questions\":[]}",
         "1:51: \"headerText\" holds 7 characters; it holds at most 5"},
    };
    // A new directory for each case keeps one case's files from reaching the next. The input is
    // always named "in", which is the name the expected messages begin with.
    for (const Case& c : cases) {
        CommandDir d;
        const std::string before = threeQuestionFile();
        d.write("QUIZ.DAT", before);
        d.write("in", c.input);
        const CommandResult r = d.run({"import", c.format, "in"});
        EXPECT_EQ(r.status, 1) << c.input;
        // Only the first message is compared, since further errors of the same input may follow
        // it. An import warning printed earlier would fail the case, so a new input should not
        // repeat the text of one of the three stored questions.
        const std::string first = r.err.substr(0, r.err.find('\n'));
        EXPECT_EQ(first, std::string("marvent: in:") + c.told) << c.format << ": " << c.input;
        // The text searched for stops before the hint about --skip-bad, so it matches the closing
        // message with or without that hint.
        EXPECT_NE(r.err.find("marvent: nothing imported; QUIZ.DAT is unchanged"), std::string::npos) << r.err;
        EXPECT_EQ(d.read("QUIZ.DAT"), before) << c.input;
    }
}

// A question whose text is already in the file, or earlier in the inputs, is told with both; with
// --skip-duplicates it is left out. A question that is not imported gives no warning about its parts.
TEST(ImportCommand, DuplicatesAreToldAndSkippedOnRequestAndOnlyImportedQuestionsWarn) {
    CommandDir d;
    d.write("QUIZ.DAT", threeQuestionFile());
    // Question 1 matches the stored "Two?" but for case, and question 3 matches question 2 but for
    // case, a doubled blank and its title, which does not count. Question 4 has six choices and
    // also a weight of 50%, which must not bring a warning of its own because the question is not
    // imported.
    d.write("a.gift",
            "two? {=A ~b}\n\nNew {=a ~b}\n\n::Again:: new  {=A ~B}\n\nPart {=a ~%50%b ~c ~d ~e ~f}\n");
    // Without --skip-duplicates a duplicate is only a warning. The status is 1 because of the six
    // choices alone.
    CommandResult r = d.run({"import", "gift", "a.gift", "--dry-run"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        "marvent: a.gift:1:1: warning: question 1 has the same text as question 2 of QUIZ.DAT, ignoring "
        "case and spacing\n"
        "marvent: a.gift:5:1: warning: question 3 (Again) has the same text as question 2 of a.gift "
        "(line 3), ignoring case and spacing\n"
        "marvent: a.gift:7:1: 6 choices; a question has at most 5\n"
        "marvent: nothing imported; QUIZ.DAT is unchanged (--skip-bad imports the others)\n");
    // Of the four questions one is bad and two are duplicates, which leaves "New" to become
    // question 4. The warning about the grade record appears only now: in the run before, nothing
    // would have been imported, so nothing would have been cleared.
    r = d.run({"import", "gift", "a.gift", "--dry-run", "--skip-bad", "--skip-duplicates"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "would import 1 question as question 4 (1 skipped; 2 duplicates skipped)\n");
    EXPECT_EQ(r.err,
              "marvent: a.gift:1:1: warning: skipped question 1: the same text as question 2 of QUIZ.DAT, "
              "ignoring case and spacing\n"
              "marvent: a.gift:5:1: warning: skipped question 3 (Again): the same text as question 2 of "
              "a.gift (line 3), ignoring case and spacing\n"
              "marvent: a.gift:7:1: warning: skipped question 4: 6 choices; a question has at most 5\n"
              "marvent: QUIZ.DAT: warning: the grade record of ANNE is cleared, as an append clears it\n");
    // With --replace the file's questions are not compared.
    r = d.run({"import", "gift", "a.gift", "--dry-run", "--skip-bad", "--replace"});
    // The comma matters: "QUIZ.DAT," occurs in the duplicate messages ("of QUIZ.DAT, ignoring"),
    // while other messages write "QUIZ.DAT:" or "QUIZ.DAT is". Duplicates within a.gift may still
    // be told.
    EXPECT_EQ(r.err.find("QUIZ.DAT,"), std::string::npos) << r.err;
}

// Every image that is dropped is told: in the question text, in an answer, and the image element of an
// older platform's export.
TEST(ImportCommand, EveryDroppedImageIsTold) {
    CommandDir d;
    d.write("in.xml",
            "<quiz><question type=\"multichoice\">\n"
            "<questiontext format=\"html\"><text>Q</text></questiontext>\n"
            "<image>pictures/map.png</image>\n"
            "<answer fraction=\"100\"><text><![CDATA[<img src=\"a.png\"> a]]></text></answer>\n"
            "<answer fraction=\"0\"><text>b</text></answer>\n"
            "</question></quiz>\n");
    const CommandResult r = d.run({"import", "moodle-xml", "in.xml"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err,
              "marvent: in.xml:3:1: warning: an image of the question text is dropped\n"
              "marvent: in.xml:4:1: warning: an image of an answer is dropped\n");
}

// Characters that code page 437 lacks: refused with the fold that --fold (or --fold=letters for a letter)
// would write, folded and told once per character with it; those it holds are never folded, and one that
// nothing folds stays an error.
TEST(ImportCommand, CharactersTheFileLacksAreFoldedOnlyWhenAsked) {
    const struct {
        const char* text;  // in "x_y", twice
        // The code point and the character as an error message writes them; empty when the file
        // can hold the character, which is how the loop tells such a case.
        const char* code;
        const char* fold;    // UTF-8; empty when nothing folds it
        bool letter;         // folded only by --fold=letters
        // Bytes of code page 437, not UTF-8: é is the single byte 0x82 and Ω is 0xEA. Empty when
        // the character can be neither held nor folded.
        const char* stored;  // line 1 when folded, or as stored when the file holds it
    } cases[] = {
        {"\u2019", "U+2019 '\u2019'", "'", false, "x'y x'y"},
        {"\u201C", "U+201C '\u201C'", "\"", false, "x\"y x\"y"},
        {"\u2013", "U+2013 '\u2013'", "-", false, "x-y x-y"},
        {"\u2014", "U+2014 '\u2014'", "-", false, "x-y x-y"},
        {"\u2026", "U+2026 '\u2026'", "...", false, "x...y x...y"},
        {"\u00D7", "U+00D7 '\u00D7'", "x", false, "xxy xxy"},
        {"\u2009", "U+2009 '\u2009'", " ", false, "x y x y"},
        {"\u0141", "U+0141 '\u0141'", "L", true, "xLy xLy"},
        {"\u00D8", "U+00D8 '\u00D8'", "O", true, "xOy xOy"},
        {"\u0416", "U+0416 '\u0416'", "Z", true, "xZy xZy"},
        {"\U0001F600", "U+1F600 '\U0001F600'", "", false, ""},
        {"\u00E9", "", "", false, "x\x82y x\x82y"},  // the code page's é, never folded
        {"\u00A0", "", "", false, "x\xFFy x\xFFy"},  // the non-breaking space, byte 255
        {"\u03A9", "", "", false, "x\xEAy x\xEAy"},  // Ω is in the code page
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CommandDir d;
        // The character stands twice so that counting and places are both tested: in "x_y x_y" it
        // is at columns 2 and 6.
        const std::string text = std::string("x") + c.text + "y x" + c.text + "y";
        d.write("in.gift", "Q {=a ~b}\n\n" + text + " {=a ~b}\n");
        for (const char* fold : {"", "--fold", "--fold=letters"}) {
            std::vector<std::string> args = {"import", "gift", "in.gift", "--dry-run"};
            // With no option chosen nothing is added, as an empty string would count as an
            // argument of its own.
            if (*fold) args.push_back(fold);
            const CommandResult r = d.run(args);
            // A letter needs --fold=letters, another character folds with either form, and one
            // without a fold never does. So Ł with plain --fold is still refused, while ’ is
            // folded by --fold and by --fold=letters.
            const bool folds = *c.fold && (c.letter ? std::string(fold) == "--fold=letters" : *fold != 0);
            if (!*c.code) {  // stored as it is
                EXPECT_EQ(r.status, 0) << fold;
                EXPECT_EQ(r.err, "") << fold;
            } else if (folds) {
                EXPECT_EQ(r.status, 0) << fold;
                const std::string told = std::string(c.code);
                // Cuts the code at its first blank, so "U+2019 '’'" becomes "U+2019", because the
                // fold message shows the character without quotes. Both occurrences share one
                // message with the count 2, which gives no line or column.
                EXPECT_EQ(r.err, "marvent: in.gift: warning: 2 x " + told.substr(0, told.find(' ')) + " " +
                                     c.text + " folded to " + c.fold + "\n")
                    << fold;
            } else {
                // The hint names the weakest option that would help: --fold for punctuation and
                // the like, --fold=letters for letters. The emoji gets no hint under any option,
                // since nothing replaces it.
                const std::string suggestion =
                    !*c.fold ? ""
                             : std::string(c.letter ? " (--fold=letters writes " : " (--fold writes ") +
                                   c.fold + ")";
                const std::string error =
                    ": " + std::string(c.code) + " cannot be stored in QUIZ.DAT" + suggestion + "\n";
                EXPECT_EQ(r.status, 1) << fold;
                // Each occurrence is refused separately, at its own column, unlike a fold, which
                // is told once for both.
                EXPECT_EQ(
                    r.err,
                    "marvent: in.gift:3:2" + error + "marvent: in.gift:3:6" + error +
                        "marvent: nothing imported; QUIZ.DAT is unchanged (--skip-bad imports the others)\n")
                    << fold;
            }
        }
        if (!*c.stored) continue;
        // The only run here that writes. The dry runs before it left no file behind, so the quiz
        // holds just the two questions of in.gift and index 1 is the tested one. --fold=letters
        // covers both kinds of fold, so one run serves every case.
        const CommandResult r = d.run({"import", "gift", "in.gift", "--fold=letters"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(decodeQuiz(d.read("QUIZ.DAT")).questions[1].trimmedLine(1), c.stored);
    }
}

}  // namespace
}  // namespace marvent::test
