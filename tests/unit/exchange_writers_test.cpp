// The writers of the exchange formats, byte for byte, on a small quiz: escapes, line breaks, the code
// page's pictures, and the questions left out for want of choices.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sstream>

#include "formats/aiken_reader.h"
#include "formats/aiken_writer.h"
#include "formats/csv_quiz_writer.h"
#include "formats/gift_reader.h"
#include "formats/gift_writer.h"
#include "formats/json_quiz_writer.h"
#include "formats/moodle_xml_reader.h"
#include "formats/moodle_xml_writer.h"
#include "quiz/question_layout.h"
#include "tests/commands/quiz_values.h"

namespace marvent {
namespace {

using test::questionOf;

// Question 1: two stem lines with an empty one between, characters every format escapes, a choice on two
// lines. Question 2: no choices. Question 3: a stem line that looks like a GIFT comment, the control-code
// pictures of bytes 1 and 127, and é (byte 0x82).
Quiz sample() {
    // The answer letter may be left out, as for question 2; the writers then give A.
    Quiz quiz;
    quiz.questions = {
        questionOf({"Is 1 < 2 & {x} = ~y #z: a\\b?", "", "  \"quoted\"", "A. yes, it is", "   so", "B) no"},
                   'B'),
        questionOf({"No choices here", "1. one", "2. two"}),
        questionOf({"[html] caf\x82", "// not a comment", "(A) \x01", "(B) \x7f"}, 'A'),
    };
    // The trailing blank is there to be dropped: the CSV row shows R1.
    quiz.questions[0].reference = "R1 ";
    quiz.questions[0].masterNumber = 7;
    quiz.questions[0].studentAnswer = "C";
    return quiz;
}

// Turns each fault into "number: message", so that a whole list can be compared at once.
std::vector<std::string> faultsOf(const std::vector<ExportFault>& faults) {
    std::vector<std::string> out;
    for (const ExportFault& f : faults) out.push_back(std::to_string(f.number) + ": " + f.message);
    return out;
}

// What the formats that need choices report for sample(): question 2 marks its lines with 1. and
// 2., not with letters.
const std::vector<std::string> kNoChoices = {
    "2: its choices are not recognised: each choice begins a line with its letter, as \"A. \", \"B) \" or "
    "\"(C) "
    "\", from A on"};

// The title keeps the question's own number, so Q3 follows Q1. The [plain] mark makes the stem's
// own [html] ordinary text, and the written \n keeps "// not a comment" off the start of a line,
// where GIFT would take it for a comment. The choice on two lines is joined with one blank.
TEST(ExchangeWriters, Gift) {
    std::vector<ExportFault> faults;
    EXPECT_EQ(writeGift(sample(), faults),
              "::Q1:: Is 1 < 2 & \\{x\\} \\= \\~y \\#z\\: a\\\\b?\\n\n"
              "  \"quoted\" {~yes, it is so =no}\n"
              "\n"
              "::Q3:: [plain][html] caf\u00e9\\n// not a comment {=\u263a ~\u2302}\n");
    EXPECT_EQ(faultsOf(faults), kNoChoices);
}

// The stem becomes one line: the empty line adds nothing, and one joining blank plus the two that
// begin the next line make the three before "quoted". Nothing is escaped.
TEST(ExchangeWriters, Aiken) {
    std::vector<ExportFault> faults;
    EXPECT_EQ(writeAiken(sample(), faults),
              "Is 1 < 2 & {x} = ~y #z: a\\b?   \"quoted\"\n"
              "A. yes, it is so\n"
              "B. no\n"
              "ANSWER: B\n"
              "\n"
              "[html] caf\u00e9 // not a comment\n"
              "A. \u263a\n"
              "B. \u2302\n"
              "ANSWER: A\n");
    EXPECT_EQ(faultsOf(faults), kNoChoices);
}

// Texts are escaped as HTML and then wrapped in CDATA, so < is written as &lt; inside it. The
// empty stem line shows as two <br> in a row, and the right answer has the fraction 100.
TEST(ExchangeWriters, MoodleXml) {
    std::vector<ExportFault> faults;
    const std::string xml = writeMoodleXml(sample(), faults);
    EXPECT_EQ(faultsOf(faults), kNoChoices);
    EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n")) << xml;
    EXPECT_NE(xml.find("  <question type=\"multichoice\">\n"
                       "    <name>\n"
                       "      <text>Q1</text>\n"
                       "    </name>\n"
                       "    <questiontext format=\"html\">\n"
                       "      <text><![CDATA[Is 1 &lt; 2 &amp; {x} = ~y #z: a\\b?<br><br>  "
                       "&quot;quoted&quot;]]></text>\n"
                       "    </questiontext>\n"
                       "    <single>true</single>\n"
                       "    <shuffleanswers>0</shuffleanswers>\n"
                       "    <answernumbering>ABCD</answernumbering>\n"
                       "    <answer fraction=\"0\" format=\"html\">\n"
                       "      <text><![CDATA[yes, it is so]]></text>\n"
                       "    </answer>\n"
                       "    <answer fraction=\"100\" format=\"html\">\n"
                       "      <text><![CDATA[no]]></text>\n"
                       "    </answer>\n"
                       "  </question>\n"),
              std::string::npos)
        << xml;
    // The skipped question leaves a gap in the names: Q1 is followed by Q3.
    EXPECT_NE(xml.find("<text>Q3</text>"), std::string::npos);
    EXPECT_EQ(xml.find("<text>Q2</text>"), std::string::npos);
}

// The Moodle XML is written directly, in the very layout that pugixml's save with an indent of two blanks
// gives the same document; a quiz of no question that can be written is an empty <quiz />.
TEST(ExchangeWriters, MoodleXmlIsWhatPugixmlSaves) {
    Quiz none;
    none.questions = {questionOf({"No choices here"})};
    for (const Quiz& quiz : {sample(), none}) {
        std::vector<ExportFault> faults;
        const std::string text = writeMoodleXml(quiz, faults);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration));
        std::ostringstream saved;
        doc.save(saved, "  ", pugi::format_default, pugi::encoding_utf8);
        EXPECT_EQ(saved.str(), text);
    }
}

TEST(ExchangeWriters, CsvLayouts) {
    std::vector<ExportFault> faults;
    // This layout copies the eight record lines as they are and needs no choices, so question 2 is
    // written too and no fault arises.
    EXPECT_EQ(
        writeCsvQuiz(sample(), {}, faults),
        "number,master,reference,answer,student_answer,line1,line2,line3,line4,line5,line6,line7,line8\r\n"
        "1,7,R1,B,C,Is 1 < 2 & {x} = ~y #z: a\\b?,,\"  \"\"quoted\"\"\",\"A. yes, it is\",\"   so\",B) "
        "no,,\r\n"
        "2,0,,A,,No choices here,1. one,2. two,,,,,\r\n"
        "3,0,,A,,[html] caf\u00e9,// not a comment,(A) \u263a,(B) \u2302,,,,\r\n");
    EXPECT_TRUE(faults.empty());
    // With the settings given, a byte order mark leads, the choices get columns, and the semicolon
    // parts the fields, so "yes, it is so" needs no quotes. Here question 2 is left out and
    // reported. Breaks inside a field are a bare LF, while rows end in CR LF.
    EXPECT_EQ(writeCsvQuiz(sample(), {true, true, ';'}, faults),
              "\xEF\xBB\xBFnumber;question;A;B;C;D;E;answer\r\n"
              "1;\"Is 1 < 2 & {x} = ~y #z: a\\b?\n\n  \"\"quoted\"\"\";yes, it is so;no;;;;B\r\n"
              "3;\"[html] caf\u00e9\n// not a comment\";\u263a;\u2302;;;;A\r\n");
    EXPECT_EQ(faultsOf(faults), kNoChoices);
}

TEST(ExchangeWriters, JsonCarriesEveryFieldAndTheChoicesWhereRecognised) {
    Quiz quiz;
    quiz.header.headerText = std::string("AB\0\x01 ", 5);
    quiz.header.gradeCount = 3;
    quiz.header.gradeValue = -2;
    // Overwrites the first three characters in place and leaves the rest of the field alone; the
    // JSON shows just BOB.
    quiz.header.studentName.replace(0, 3, "BOB");
    // The second question has no choices, so it gets neither "stem" nor "choices", but still its
    // eight lines.
    quiz.questions = {questionOf({"Q?", "A. a", "B. b"}, 'B'), questionOf({"plain"})};
    EXPECT_EQ(writeJsonQuiz(quiz), R"({
  "format": "marvent-quiz",
  "version": 1,
  "headerText": "AB\u0000☺",
  "grade": {
    "student": "BOB",
    "count": 3,
    "value": -2
  },
  "questions": [
    {
      "number": 1,
      "master": 0,
      "reference": "",
      "answer": "B",
      "studentAnswer": "",
      "lines": [
        "Q?",
        "A. a",
        "B. b",
        "",
        "",
        "",
        "",
        ""
      ],
      "stem": "Q?",
      "choices": [
        "a",
        "b"
      ]
    },
    {
      "number": 2,
      "master": 0,
      "reference": "",
      "answer": "A",
      "studentAnswer": "",
      "lines": [
        "plain",
        "",
        "",
        "",
        "",
        "",
        "",
        ""
      ]
    }
  ]
}
)");
}

// The JSON is written directly, in the very layout that nlohmann-json's dump gives the same value.
TEST(ExchangeWriters, JsonIsWhatNlohmannJsonDumps) {
    Quiz every;
    // A zero byte, a quote, a backslash, a control-code picture and a trailing blank: five bytes,
    // counted out because of the zero.
    every.header.headerText = std::string("\0\"\\\x01 ", 5);
    for (int b = 0; b < 256; b += 32) {
        Question q;
        for (int k = 1; k <= 4; ++k) {
            std::string line;
            for (int i = 0; i < 8; ++i) line += static_cast<char>(b + (k - 1) * 8 + i);
            q.setLine(k, line);
        }
        every.questions.push_back(q);
    }
    // Its recognised choices bring "stem" and "choices" into the comparison as well.
    every.questions.push_back(questionOf({"\"Quoted\" \\ stem", "", "line", "A. \x01", "B. \x7f"}));
    // The empty quiz covers the layout without any question.
    for (const Quiz& quiz : {every, Quiz{}}) {
        const std::string text = writeJsonQuiz(quiz);
        // ordered_json keeps the members in the order read, where the plain json type would sort
        // them by name. dump adds no final line break, so one is appended.
        EXPECT_EQ(nlohmann::ordered_json::parse(text).dump(2) + "\n", text);
    }
}

// Texts that look like the formats' own syntax are read back as they were written: GIFT and Moodle XML
// give back the very records (laid out as an import lays them out), Aiken (which joins the stem into one
// line) the same text again.
TEST(ExchangeWriters, LookalikesAreReadBackAsWritten) {
    Quiz quiz;
    quiz.questions = {
        questionOf({"A)x marks the spot", "A. %50% off", "B. ->", "C. T"}, 'A'),
        questionOf(
            {"", "  // slashes", "[html] <b>&amp;</b>", "ANSWER: B", "A. ANSWER: A", "B. $CATEGORY: x"}, 'B'),
        questionOf({"{T}", "", "T", "A. {=a ~b}", "B. \\n ]]> #", "C. %100%"}, 'C'),
        questionOf({"Markers", "A. [html]<b>x</b>", "B. [plain] y"}, 'A'),
    };
    const auto records = [](ImportedInput in) {
        std::vector<Question> out;
        for (ImportedQuestion& q : in.questions) {
            auto r = questionRecord(q);
            EXPECT_TRUE(r) << q.label() << ": " << (q.notes.empty() ? "" : q.notes[0].message);
            if (r) out.push_back(*r);
        }
        return out;
    };
    const auto sameRecords = [&](const std::vector<Question>& got) {
        ASSERT_EQ(got.size(), quiz.questions.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].lines, quiz.questions[i].lines) << i;
            EXPECT_EQ(got[i].answer, quiz.questions[i].answer) << i;
        }
    };
    std::vector<ExportFault> faults;
    sameRecords(records(readGift(writeGift(quiz, faults))));
    sameRecords(records(readMoodleXml(writeMoodleXml(quiz, faults))));
    const std::string aiken = writeAiken(quiz, faults);
    Quiz again;
    again.questions = records(readAiken(aiken));
    EXPECT_EQ(writeAiken(again, faults), aiken);
    EXPECT_TRUE(faults.empty());
}

// A break between stem lines is the wrap's when the line, a blank and the next line's first word would not
// fit in 79 columns: such breaks are written as blanks, every other one as a line break.
TEST(ExchangeWriters, TheWrapsBreaksAreJoinedAndTheAuthorsKept) {
    const struct {
        std::string line, next;
        bool soft;
    } breaks[] = {
        {std::string(72, 'x'), "abcdef and more", false},  // 72 + 1 + 6 = 79: it fits
        {std::string(73, 'x'), "abcdef and more", true},   // 80: it does not
        {std::string(72, 'x') + "   ", "abcdef", false},   // trailing blanks do not count
        {std::string(79, 'x'), "y", true},                 // a word broken at the line's end
        {std::string(78, 'x'), "A. a choice", false},
        {std::string(78, 'x'), "(C) a choice", false},
        {std::string(78, 'x'), " indented", false},
        {std::string(78, 'x'), "", false},
        {"", "word", false},
    };
    for (const auto& b : breaks) EXPECT_EQ(isSoftBreak(b.line, b.next), b.soft) << b.line << "|" << b.next;

    const std::string sentence =
        "In the United States, Thanksgiving falls on the _____ Thursday of November, as set by law in 1941.";
    Quiz quiz;
    quiz.questions = {questionOf(layoutQuestion({sentence, "Which one?"}, {"fourth", "last"}), 'A')};
    ASSERT_EQ(quiz.questions[0].trimmedLine(2), "set by law in 1941.");
    std::vector<ExportFault> faults;
    EXPECT_EQ(writeGift(quiz, faults), "::Q1:: " + sentence + "\nWhich one? {=fourth ~last}\n");
    EXPECT_EQ(writeGift(quiz, faults, true),
              "::Q1:: In the United States, Thanksgiving falls on the _____ Thursday of November, as\n"
              "set by law in 1941.\nWhich one? {=fourth ~last}\n");
    EXPECT_NE(writeMoodleXml(quiz, faults).find(sentence + "<br>Which one?"), std::string::npos);
    EXPECT_NE(writeMoodleXml(quiz, faults, true).find("as<br>set by law"), std::string::npos);
    EXPECT_NE(writeCsvQuiz(quiz, {true}, faults).find(sentence + "\nWhich one?"), std::string::npos);
    // The lossless layout keeps the lines.
    EXPECT_NE(writeCsvQuiz(quiz, {}, faults).find(",set by law in 1941.,"), std::string::npos);
    // Read back, the joined text is wrapped where it was.
    ImportedInput in = readGift(writeGift(quiz, faults));
    ASSERT_EQ(in.questions.size(), 1u);
    EXPECT_EQ(questionRecord(in.questions[0])->lines, quiz.questions[0].lines);
    EXPECT_TRUE(faults.empty());
}

}  // namespace
}  // namespace marvent
