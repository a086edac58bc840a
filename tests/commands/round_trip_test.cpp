// Each format through import, export and import again: the second import stores the same file as the
// first, and the second export gives the same bytes as the first. The lossless layouts give back every
// field of a file they exported.
#include <gtest/gtest.h>

#include "quizfile/record_layout.h"
#include "tests/commands/quiz_values.h"
#include "tests/support/command_dir.h"

namespace marvent::test {
namespace {

// Runs the import and export commands in scratch directories and judges them by the QUIZ.DAT and
// the export files they leave. The table of inputs serves two tests: one sends each row through
// import, export and a second import, the other decodes what the first import stored and compares
// it with literal lines. That second test picks the rows by index, so their order matters. Two
// further tests build a question file in memory, export it, and demand the same bytes back from an
// import with --replace.
struct Fixture {
    const char* format;
    const char* name;
    std::string input;
    int questions;
};

// WhatTheFixturesHold takes rows 0 to 5 by position, so a new row belongs at the end. `name` is
// also the file name that the expected warnings repeat, and `questions` counts what is stored:
// category entries and the csv row of bare semicolons add nothing to it.
const Fixture kFixtures[] = {
    {"gift", "in.gift",
     "// A bank as a platform writes it.\n"
     "$CATEGORY: $course$/Geography\n"
     "\n"
     "::Capitals:: What is the capital\n"
     "// a comment between the lines\n"
     "of France? {\n"
     "  =Paris # right\n"
     "  ~London\n"
     "  ~%25%Lyon # near\n"
     "  #### general feedback\n"
     "}\n"
     "\n"
     "::Escapes::Is 2 \\= 1 + 1\\: a \\{set\\} \\~ \\# \\\\ caf\u00e9\\n\\nsecond line {=Yes ~No ~\u263a}\n"
     "\n"
     "The Sun is a star.{TRUE#yes#no}\n"
     "\n"
     "Mice eat {~dogs =cheese ~cats} and sleep.\n"
     "\n"
     "::HTML::[html]<p>One &amp; <b>two</b></p><p>three<br>four</p>{=<i>yes</i> ~no}\n"
     "\n"
     "::Markers:: Pick one {=[plain]<i>as typed</i> ~[html]a &amp; b#[html]<b>no</b> ~[plain][html]c}\n",
     6},
    {"aiken", "in.txt",
     "Which planet is largest?\n"
     "A. Jupiter\n"
     "B) Mars\n"
     "C)Venus\n"
     "ANSWER: A\n"
     "Two lines\n"
     "of stem\n"
     "A. one\n"
     "B. two\n"
     "answer: b\n"
     "\n"
     "\n"
     "A stem long enough to be wrapped, since a record's line holds 79 characters and no more than that\n"
     "A. x\n"
     "B. y\n"
     "ANSWER: B\n",
     3},
    {"moodle-xml", "in.xml",
     "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
     "<quiz>\r\n"
     "  <question type=\"category\"><category><text>$course$/Top</text></category></question>\r\n"
     "  <question type=\"multichoice\">\r\n"
     "    <name><text>Primes</text></name>\r\n"
     "    <questiontext format=\"html\"><text><![CDATA[<p>Which is\r\n      prime?</p><p>Pick "
     "one.</p>]]></text>"
     "</questiontext>\r\n"
     "    <generalfeedback format=\"html\"><text>Ω≠Ł</text></generalfeedback>\r\n"
     "    <single>true</single>\r\n"
     "    <answer fraction=\"0\" "
     "format=\"html\"><text>4</text><feedback><text>no</text></feedback></answer>\r\n"
     "    <answer fraction=\"100.0000000\" format=\"html\"><text><![CDATA[<b>7</b> &lt; "
     "8]]></text></answer>\r\n"
     "    <answer fraction=\"33.33333\"><text>9</text></answer>\r\n"
     "  </question>\r\n"
     "  <question type=\"truefalse\">\r\n"
     "    <name><text>Water</text></name>\r\n"
     "    <questiontext format=\"moodle_auto_format\"><text>Water is wet.\nReally.</text></questiontext>\r\n"
     "    <answer fraction=\"0\"><text>true</text></answer>\r\n"
     "    <answer fraction=\"100\"><text>false</text></answer>\r\n"
     "  </question>\r\n"
     "</quiz>\r\n",
     2},
    {"csv", "choices.csv",
     "Number;Question;A;B;C;D;E;Answer\r\n"
     "1;\"Two lines:\r\nsecond\";yes;no;;;;b\r\n"
     ";;;;;;;\r\n"
     "2;Five;1;2;3;4;\"5; or \"\"five\"\"\";E\r\n",
     2},
    {"csv", "lossless.csv",
     "number,master,reference,answer,student_answer,line1,line2,line3,line4,line5,line6,line7,line8\r\n"
     "1,12,R9,C,D,\"  leading blanks\",,\"x, y\",A. one,B. two,C. three,,\r\n"
     "2,-3,,,,\u263a\u263b\u2665,,,,,,,\r\n",
     2},
    {"json", "in.json",
     "{\"format\": \"marvent-quiz\", \"version\": 1, \"questions\": [\n"
     "  {\"stem\": \"Laid out\\nas choices\", \"choices\": [\"a\", \"b\", \"c\"], \"answer\": \"c\"},\n"
     "  {\"lines\": [\"Kept\", \"A. as\", \"B. is\"], \"answer\": \"B\", \"master\": 99, \"reference\": "
     "\"Q\\u00e9\"}\n"
     "]}\n",
     2},
};

TEST(RoundTrip, ImportExportImportIsAFixpoint) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        CommandDir first;
        first.write(f.name, f.input);
        CommandResult r = first.run({"import", f.format, f.name});
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string stored = first.read("QUIZ.DAT");
        ASSERT_EQ(decodeQuiz(stored).questions.size(), static_cast<std::size_t>(f.questions));
        std::vector<std::string> exportArgs = {"export", f.format, "-o", "out"};
        // Of the two csv rows, this one goes out in the choices layout; lossless.csv is exported
        // without --layout, so both layouts are covered. The same arguments serve the second
        // export, or its bytes could not match.
        if (std::string(f.name) == "choices.csv")
            exportArgs.insert(exportArgs.end(), {"--layout", "choices"});
        r = first.run(exportArgs);
        ASSERT_EQ(r.status, 0) << r.err;
        // An import may warn, as the partial credits do, so its messages are not compared here.
        // The export has to be silent.
        EXPECT_EQ(r.err, "");
        const std::string exported = first.read("out");

        // A new directory, so that the second import starts without a QUIZ.DAT instead of meeting
        // the questions of the first.
        CommandDir second;
        second.write("in", exported);
        r = second.run({"import", f.format, "in"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(second.read("QUIZ.DAT"), stored);
        r = second.run(exportArgs);
        EXPECT_EQ(second.read("out"), exported);
    }
}

// What the readers made of the fixtures above.
TEST(RoundTrip, WhatTheFixturesHold) {
    // Each call works in its own directory, so no fixture sees the questions of another. `r` is
    // overwritten by each call and has to be checked before the next one.
    auto import = [](const Fixture& f, CommandResult& r) {
        CommandDir d;
        d.write(f.name, f.input);
        r = d.run({"import", f.format, f.name});
        return decodeQuiz(d.read("QUIZ.DAT"));
    };
    CommandResult r;
    Quiz gift = import(kFixtures[0], r);
    // The place is line and column in the input: the ninth line of in.gift is the one with Lyon,
    // and its ~ stands in column 3 after two blanks.
    EXPECT_EQ(
        r.err,
        "marvent: in.gift:9:3: warning: the partial credit of 25% is dropped: the answer becomes a wrong "
        "choice\n");
    // Drops the empty lines at the end of the eight but keeps those between filled lines, so a
    // blank line inside a stem still shows in the comparison.
    auto lines = [](const Question& q) {
        std::vector<std::string> out;
        for (int k = 1; k <= 8; ++k) out.emplace_back(q.trimmedLine(k));
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    };
    using L = std::vector<std::string>;
    EXPECT_EQ(lines(gift.questions[0]),
              (L{"What is the capital", "of France?", "A. Paris", "B. London", "C. Lyon"}));
    // Text is stored one byte to a character: é becomes 0x82 and ☺ becomes 0x01, as in code page
    // 437. The two escaped \n make the blank second line.
    EXPECT_EQ(lines(gift.questions[1]),
              (L{"Is 2 = 1 + 1: a {set} ~ # \\ caf\x82", "", "second line", "A. Yes", "B. No", "C. \x01"}));
    EXPECT_EQ(lines(gift.questions[2]), (L{"The Sun is a star.", "A. True", "B. False"}));
    // An answer block in the middle of a sentence leaves a blank of five underscores in the stem.
    // The right choice keeps its place among the others, so the answer is B, the second.
    EXPECT_EQ(lines(gift.questions[3]), (L{"Mice eat _____ and sleep.", "A. dogs", "B. cheese", "C. cats"}));
    EXPECT_EQ(gift.questions[3].answer, "B");
    EXPECT_EQ(lines(gift.questions[4]), (L{"One & two", "three", "four", "A. yes", "B. no"}));

    Quiz aiken = import(kFixtures[1], r);
    EXPECT_EQ(lines(aiken.questions[0]),
              (L{"Which planet is largest?", "A. Jupiter", "B. Mars", "C. Venus"}));
    // Aiken stem lines are joined with a blank, unlike the GIFT stem above, which keeps its line
    // break. The lower-case "answer: b" is stored as B.
    EXPECT_EQ(lines(aiken.questions[1]), (L{"Two lines of stem", "A. one", "B. two"}));
    EXPECT_EQ(aiken.questions[1].answer, "B");
    // The wrap falls exactly at the limit: the stem up to and including "characters and" has 79
    // characters, so "no" opens the second line.
    EXPECT_EQ(aiken.questions[2].trimmedLine(2), "no more than that");

    Quiz xml = import(kFixtures[2], r);
    // This is the whole of the error output, so the general feedback is dropped without a word,
    // although its Ł has no place in the stored character set.
    EXPECT_EQ(
        r.err,
        "marvent: in.xml:12:5: warning: the partial credit of 33% is dropped: the answer becomes a wrong "
        "choice\n");
    // The line break and indent inside the first paragraph fold to one blank, while the
    // paragraph's end starts a new line. The fraction of 100 stands at the second answer, hence B.
    EXPECT_EQ(lines(xml.questions[0]), (L{"Which is prime?", "Pick one.", "A. 4", "B. 7 < 8", "C. 9"}));
    EXPECT_EQ(xml.questions[0].answer, "B");
    EXPECT_EQ(lines(xml.questions[1]), (L{"Water is wet.", "Really.", "A. True", "B. False"}));
    EXPECT_EQ(xml.questions[1].answer, "B");

    Quiz choices = import(kFixtures[3], r);
    EXPECT_EQ(lines(choices.questions[0]), (L{"Two lines:", "second", "A. yes", "B. no"}));
    EXPECT_EQ(choices.questions[1].trimmedLine(6), "E. 5; or \"five\"");

    Quiz lossless = import(kFixtures[4], r);
    EXPECT_EQ(lossless.questions[0].trimmedLine(1), "  leading blanks");
    // A reference is three characters wide and is filled up with a blank; an empty answer likewise
    // comes back as one blank below.
    EXPECT_EQ(lossless.questions[0].reference, "R9 ");
    EXPECT_EQ(lossless.questions[0].studentAnswer, "D");
    EXPECT_EQ(lossless.questions[0].masterNumber, 12);
    EXPECT_EQ(lossless.questions[1].trimmedLine(1), "\x01\x02\x03");
    EXPECT_EQ(lossless.questions[1].answer, " ");

    Quiz json = import(kFixtures[5], r);
    EXPECT_EQ(lines(json.questions[0]), (L{"Laid out", "as choices", "A. a", "B. b", "C. c"}));
    EXPECT_EQ(json.questions[0].answer, "C");
    EXPECT_EQ(json.questions[1].masterNumber, 99);
    EXPECT_EQ(json.questions[1].reference, "Q\x82 ");
}

// A well-formed file (its header's fields 7 to 12 blank, its end record's leftovers those of the last
// question, as the menu leaves them) with every byte in its text and every field set.
std::string everyFieldFile(bool withHeader) {
    std::vector<Question> questions;
    // Four questions of 64 bytes each cover 0 to 255: question 2 starts at b = 64, and its third
    // line holds the bytes 80 to 87.
    for (int b = 0; b < 256; b += 64) {
        Question q;
        for (int k = 1; k <= 8; ++k) {
            std::string line;
            for (int i = 0; i < 8; ++i) line += static_cast<char>(b + (k - 1) * 8 + i);
            // The closing x keeps the two blanks before it, and a byte such as 0x20 or 0, away
            // from the end of the line, where they could pass for padding.
            q.setLine(k, " " + line + "  x");
        }
        questions.push_back(q);
    }
    // The fifth question. Its stem begins with "0" to bring out the warning about hidden
    // questions. The strings indexed by `i` below hold five characters, one per question, so
    // another question needs longer ones.
    questions.push_back(questionOf({"0 hidden", "A. a", "B. b"}, 'B'));
    Quiz quiz = decodeQuiz("");
    appendToQuiz(quiz, questions);
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        Question& q = quiz.questions[i];
        q.answer = std::string(1, static_cast<char>("AbE\x01\0"[i]));
        // The length is given because a string built from the literal alone would end at its first
        // zero byte.
        q.reference = i % 2 ? std::string("\0\0\x7f", 3) : " R ";
        // Gives 32767, 32766, -32768, 32764 and 32763, so both ends of the 16-bit range occur.
        q.masterNumber = static_cast<std::int16_t>(i == 2 ? -32768 : 32767 - i);
        q.studentAnswer = std::string(1, "D \"\xff,"[i]);
    }
    // Has to follow the loop, since it copies the tail of the last question's record with its
    // final field values.
    quiz.endRecordRest = encodeQuestionRecord(quiz.questions.back()).substr(158);
    if (withHeader) {
        quiz.header.headerText = std::string("\0\0\0\0\0", 5);
        quiz.header.gradeValue = -5;
        quiz.header.gradeCount = 4;
        quiz.header.studentName = "  Zo\x91 \"the\" \\student\\,;  ";
    }
    return encodeQuiz(quiz);
}

TEST(RoundTrip, JsonReplaceGivesBackEveryFieldByteForByte) {
    CommandDir source;
    const std::string original = everyFieldFile(true);
    source.write("QUIZ.DAT", original);
    ASSERT_EQ(source.run({"export", "json", "-o", "all.json"}).status, 0);

    CommandDir target;
    target.write("all.json", source.read("all.json"));
    const CommandResult r = target.run({"import", "json", "all.json", "--replace"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The line numbers depend on how the export lays out its JSON: a question takes 17 lines, so
    // questions 2, 4 and 5 start at 28, 62 and 79. Question 3's E draws no warning.
    EXPECT_EQ(r.err,
              "marvent: all.json:28:5: warning: the answer \"b\" is none of A to E; stored as it is\n"
              "marvent: all.json:62:5: warning: the answer \"\u263a\" is none of A to E; stored as it is\n"
              "marvent: all.json:79:5: warning: the answer \"?\" is none of A to E; stored as it is\n"
              "marvent: all.json:79:5: warning: line 1 begins with \"0\": the question stays hidden from the "
              "printed test, which ends there\n");
    EXPECT_EQ(target.read("QUIZ.DAT"), original);
}

TEST(RoundTrip, CsvReplaceGivesBackEveryQuestionFieldByteForByte) {
    CommandDir source;
    const std::string original = everyFieldFile(false);
    source.write("QUIZ.DAT", original);
    // The import below is told neither about the byte order mark nor about the separator and has
    // to find both itself, with semicolons, commas and quotes also present in the text.
    ASSERT_EQ(source.run({"export", "csv", "-o", "all.csv", "--bom", "--separator", ";"}).status, 0);

    CommandDir target;
    target.write("all.csv", source.read("all.csv"));
    const CommandResult r = target.run({"import", "csv", "all.csv", "--replace"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(target.read("QUIZ.DAT"), original);
}

}  // namespace
}  // namespace marvent::test
