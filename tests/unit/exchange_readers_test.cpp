// The readers of the exchange formats on the forms that the round trips do not meet: each question's
// place, stem, choices and answer, and the warnings they give.
#include <gtest/gtest.h>

#include "formats/aiken_reader.h"
#include "formats/csv_quiz_reader.h"
#include "formats/gift_reader.h"
#include "formats/json_quiz_reader.h"
#include "formats/moodle_xml_reader.h"

namespace marvent {
namespace {

using Lines = std::vector<std::string>;

// Puts each note on a line of its own as line:column: message, with "warning: " before the message
// for that kind alone. Comparing with "" therefore proves that there are no notes at all, neither
// warnings nor errors.
std::string notesOf(const std::vector<ImportNote>& notes) {
    std::string out;
    for (const ImportNote& n : notes)
        out += std::to_string(n.place.line) + ":" + std::to_string(n.place.column) + ": " +
               (n.kind == NoteKind::Warning ? "warning: " : "") + n.message + "\n";
    return out;
}

// Each text holds exactly one question. The answer is a zero-based index into the choices, and a
// true/false question gets the fixed choices True and False, so {F} gives 1 and {t} gives 0. A
// note's place is that of the answer's own mark: in "Q {=a ~%50%b}" the tilde is the seventh
// character, hence 1:7.
TEST(GiftReader, QuestionForms) {
    const struct Case {
        std::string_view text;
        Lines stem, choices;
        int answer;
        // Cases that leave this out expect no notes.
        std::string_view notes = "";
    } cases[] = {
        {"Q {F}", {"Q"}, {"True", "False"}, 1},
        {"Q {FALSE#no, it is true#right}", {"Q"}, {"True", "False"}, 1},
        {"Q {t}", {"Q"}, {"True", "False"}, 0},
        {"Q{\n  ~%100%right\n  ~%-50%wrong\n}", {"Q"}, {"right", "wrong"}, 0},
        {"Q {=a ~%50%b}",
         {"Q"},
         {"a", "b"},
         0,
         "1:7: warning: the partial credit of 50% is dropped: the answer "
         "becomes a wrong choice\n"},
        {"[moodle]Line one\nline two {=a ~b}", {"Line one", "line two"}, {"a", "b"}, 0},
        {"[markdown]*as* <b>written</b> {=a ~b}", {"*as* <b>written</b>"}, {"a", "b"}, 0},
        {"[html]<img src=x>Look {=a ~b}",
         {"Look"},
         {"a", "b"},
         0,
         "1:1: warning: an image of the question text is dropped\n"},
        {"Stem\\nwith\\n\\nbreaks {=a\nstill a ~b}", {"Stem", "with", "", "breaks"}, {"a still a", "b"}, 0},
        {"{=1 ~2}", {}, {"1", "2"}, 0},
        {"  ::T:: \\[html] {=a ~b}", {"\\[html]"}, {"a", "b"}, 0},
        // A format marker on each answer and feedback, as on the question text; without one an answer
        // is in the question text's format.
        {"Q {=[html]<b>blue</b> ~[plain]<i>red</i> ~ [moodle]green}",
         {"Q"},
         {"blue", "<i>red</i>", "green"},
         0},
        {"[html]Q {=[plain]a&amp;b ~c&amp;d}", {"Q"}, {"a&amp;b", "c&d"}, 0},
        {"Q {=a#[html]<b>good</b> ~%0%[markdown]b#[plain]no}", {"Q"}, {"a", "b"}, 0},
        {"Q {=\\[plain]a ~b}", {"Q"}, {"\\[plain]a", "b"}, 0},
        {"Q {~b =[html]<img src\\=x>a}",
         {"Q"},
         {"b", "a"},
         1,
         "1:7: warning: an image of an answer is dropped\n"},
    };
    for (const Case& c : cases) {
        const ImportedInput in = readGift(c.text);
        // Stops the test here on a wrong count, since the next line takes the first element.
        ASSERT_EQ(in.questions.size(), 1u) << c.text;
        const ImportedQuestion& q = in.questions[0];
        EXPECT_EQ(q.stem, c.stem) << c.text;
        EXPECT_EQ(q.choices, c.choices) << c.text;
        EXPECT_EQ(q.answer, c.answer) << c.text;
        EXPECT_EQ(notesOf(q.notes), c.notes) << c.text;
    }
}

TEST(GiftReader, QuestionsTheirPlacesAndTitles) {
    const ImportedInput in = readGift(
        "\xEF\xBB\xBF// comment\r\n$CATEGORY: a/b\r\n\r\n  ::First\\: one:: Q {=a ~b}\r\n// x\r\n\r\n\t\r\nÉ "
        "{=a ~b}\n\n$CATEGORY: c\n  Right below {=a ~b}\n");
    ASSERT_EQ(in.questions.size(), 3u);
    EXPECT_EQ(in.questions[2].place.line, 11);
    EXPECT_EQ(in.questions[2].place.column, 3);
    EXPECT_EQ(in.questions[0].place.line, 4);
    // The column is that of the title's "::", behind the two blanks of indent.
    EXPECT_EQ(in.questions[0].place.column, 3);
    // The title is shown with its escape resolved: "First\: one" becomes "First: one".
    EXPECT_EQ(in.questions[0].label(), "question 1 (First: one)");
    EXPECT_EQ(in.questions[1].place.line, 8);
    EXPECT_EQ(in.questions[1].number, 2);
    // The UTF-8 letter is held as its single code page byte, 0x90.
    EXPECT_EQ(in.questions[1].stem, Lines{"\x90"});
}

TEST(AikenReader, MarksAndAnswers) {
    const ImportedInput in = readAiken("Q1\nA.\nB. b\nANSWER: B\nQ2\r\nA)x\r\nB) y\r\n  Answer:  a  \r\n");
    ASSERT_EQ(in.questions.size(), 2u);
    EXPECT_EQ(in.questions[0].choices, (Lines{"", "b"}));
    EXPECT_EQ(in.questions[0].answer, 1);
    EXPECT_EQ(in.questions[1].place.line, 5);
    EXPECT_EQ(in.questions[1].choices, (Lines{"x", "y"}));
    EXPECT_TRUE(in.questions[1].bad());  // "  Answer:" with blanks first is no answer line
    // A choice may come first: the stem is then empty, which does not make the question bad, and
    // the answer letter may be in lower case.
    const ImportedInput ok = readAiken("A. first choice, no stem\nB. second\nANSWER: a\n");
    ASSERT_EQ(ok.questions.size(), 1u);
    EXPECT_TRUE(ok.questions[0].stem.empty());
    EXPECT_EQ(ok.questions[0].answer, 0);
    EXPECT_FALSE(ok.questions[0].bad());
}

TEST(MoodleXmlReader, PlacesAndTexts) {
    const ImportedInput in = readMoodleXml(
        "<?xml version=\"1.0\"?>\n<quiz>\n <question type=\"category\"/>\n <question type=\"multichoice\">\n"
        "  <name><text> Named </text></name>\n"
        "  <questiontext format=\"plain_text\"><text>a &lt; b\nsecond</text></questiontext>\n"
        "  <answer fraction=\"100\" format=\"plain_text\"><text>&lt;i&gt;</text></answer>\n"
        "  <answer><text><![CDATA[<b>x</b>]]></text></answer>\n"
        " </question>\n</quiz>\n");
    ASSERT_EQ(in.questions.size(), 1u);
    const ImportedQuestion& q = in.questions[0];
    EXPECT_EQ(q.place.line, 4);
    EXPECT_EQ(q.place.column, 2);
    EXPECT_EQ(q.label(), "question 1 (Named)");
    EXPECT_EQ(q.stem, (Lines{"a < b", "second"}));
    // Text marked plain_text keeps "<i>" as characters once the XML entities are resolved. The
    // second answer names no format and loses its tags as HTML does, although the question text is
    // plain.
    EXPECT_EQ(q.choices, (Lines{"<i>", "x"}));
    EXPECT_EQ(q.answer, 0);
    EXPECT_EQ(notesOf(q.notes), "");
}

TEST(CsvQuizReader, ColumnsByNameAndWarnings) {
    const ImportedInput in = readCsvQuiz("Answer;Notes;QUESTION;b;a\n\nB;mine;Which?;yes;no\n");
    EXPECT_EQ(notesOf(in.notes), "1:8: warning: the column \"Notes\" is not read\n");
    ASSERT_EQ(in.questions.size(), 1u);
    EXPECT_EQ(in.questions[0].place.line, 3);
    EXPECT_EQ(in.questions[0].choices, (Lines{"no", "yes"}));
    EXPECT_EQ(in.questions[0].answer, 1);
}

TEST(JsonQuizReader, MembersNotReadAreWarned) {
    const ImportedInput in = readJsonQuiz(
        "{\"format\":\"marvent-quiz\",\"version\":1,\"extra\":[1,{\"x\":2}],\"grade\":{\"count\":1,\"who\":"
        "\"\"},"
        "\"questions\":[{\"lines\":[\"Q\"],\"comment\":\"mine\"},{\"stem\":\"a\\r\\nb\",\"choices\":[\"y\","
        "\"n\"],"
        "\"answer\":\"B\"}]}");
    // A warning points at the opening quote of the member's name: 37 characters stand before
    // "extra", hence column 38. Unread members outside the questions are noted on the whole input.
    EXPECT_EQ(notesOf(in.notes),
              "1:38: warning: the member \"extra\" is not read\n"
              "1:77: warning: the member \"who\" is not read\n");
    ASSERT_EQ(in.questions.size(), 2u);
    // A question's own unread member is noted on that question instead.
    EXPECT_EQ(notesOf(in.questions[0].notes), "1:115: warning: the member \"comment\" is not read\n");
    EXPECT_EQ(in.questions[1].stem, (Lines{"a", "b"}));  // a CR LF in the stem is one line break
    EXPECT_EQ(in.questions[1].answer, 1);
    // Must hold before the header is dereferenced below. A header text that the input does not
    // give stays unset, apart from an empty one.
    ASSERT_TRUE(in.header);
    EXPECT_FALSE(in.header->headerText);
    EXPECT_EQ(in.header->gradeCount, 1);
    // A question given as "lines" comes with a finished record, whose lines count from 1.
    EXPECT_EQ(in.questions[0].record->trimmedLine(1), "Q");
}

// Nesting deeper than the bound is refused at the place of the value or element that goes past it, before
// anything walks over it; as deep as the bound is read on.
TEST(Readers, NestingPastTheBoundIsRefusedAtItsPlace) {
    // Opens n levels and closes them again with nothing inside.
    const auto nested = [](std::string_view open, std::string_view close, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += open;
        for (int i = 0; i < n; ++i) out += close;
        return out;
    };
    // At exactly 256 levels the text is read through, and the complaint is just that the top is an
    // array.
    EXPECT_EQ(notesOf(readJsonQuiz(nested("[", "]", 256)).notes),
              "1:1: not a MARVENT question list: the top is an object {\"format\": \"marvent-quiz\", ...}\n");
    EXPECT_EQ(notesOf(readJsonQuiz("\n  " + nested("[", "]", 500000)).notes),
              "2:259: nested more than 256 levels deep\n");
    // The quiz element is a level itself, so 255 more make 256.
    EXPECT_EQ(notesOf(readMoodleXml("<quiz>" + nested("<a>", "</a>", 255) + "</quiz>").notes), "");
    // Here the 256th <a> is too deep: 6 characters of <quiz> and 255 tags of 3 come before it, 771
    // in all, so it starts at column 772.
    EXPECT_EQ(notesOf(readMoodleXml("<quiz>" + nested("<a>", "</a>", 500000) + "</quiz>").notes),
              "1:772: nested more than 256 levels deep\n");
}

// The place is that of the second naming. The brace takes 1 character, m0 to m9 take 7 each and
// m10 to m99 take 8 each: 1 + 70 + 720 = 791, so the repeated name starts at column 792.
TEST(JsonQuizReader, AMemberNamedTwiceAmongMany) {
    std::string json = "{";
    for (int i = 0; i < 100; ++i) json += "\"m" + std::to_string(i) + "\":0,";
    json += "\"m42\":1}";
    EXPECT_EQ(notesOf(readJsonQuiz(json).notes), "1:792: the member \"m42\" is named twice\n");
}

// With a bound on the questions, every reader stops at the first question past it, which it keeps with
// its place, and reads nothing behind it (the broken text there is never looked at); so it does when its
// sink says stop.
TEST(Readers, StopAtTheFirstQuestionPastTheBound) {
    const struct Case {
        // The readers share one signature, so a single loop can drive them all: text, folding
        // (null here), bound on the questions, and sink.
        ImportedInput (*read)(std::string_view, TextFolding*, std::size_t, const QuestionSink&);
        std::string_view text;
        int line;
    } cases[] = {
        {readGift, "Q1 {=a ~b}\n\nQ2 {=a ~b}\n\n// third\nQ3 {=a ~b}\n\n::T:: broken {", 6},
        {readAiken, "Q1\nA. a\nB. b\nANSWER: A\nQ2\nA. a\nB. b\nANSWER: A\n\nQ3\nA. a\nB. b\nANSWER: B\nX\n",
         10},
        {readCsvQuiz, "question,a,b,answer\nQ1,x,y,A\nQ2,x,y,A\nQ3,x,y,B\nQ4,x,y,A\n\"broken\n", 4},
        {readJsonQuiz,
         "{\"format\":\"marvent-quiz\",\"version\":1,\"questions\":[\n{\"lines\":[\"Q1\"]},\n{\"lines\":["
         "\"Q2\"]},\n"
         "{\"lines\":[\"Q3\"]},\n{broken",
         4},
        {readMoodleXml,
         "<quiz>\n<question type=\"truefalse\"/>\n<question type=\"category\"/>\n<question "
         "type=\"truefalse\"/>\n"
         "<question type=\"truefalse\"/>\n<question type=\"truefalse\"/>\n</quiz>",
         5},
    };
    for (const Case& c : cases) {
        // With no bound and an empty sink the reader goes on to the end. Broken text on the way
        // does not count as having been stopped.
        const ImportedInput all = c.read(c.text, nullptr, kAllQuestions, {});
        EXPECT_FALSE(all.stopped) << c.text;
        // Handed to a sink one by one, which stops the reader at the third.
        std::vector<int> lines;
        const ImportedInput sunk = c.read(c.text, nullptr, kAllQuestions, [&](ImportedQuestion&& q) {
            lines.push_back(q.place.line);
            // False tells the reader to stop. The size is taken after the push, so the first two
            // calls return true and the third returns false.
            return lines.size() < 3;
        });
        // Questions handed to the sink are not collected in the result as well.
        EXPECT_TRUE(sunk.stopped && sunk.questions.empty() && notesOf(sunk.notes).empty()) << c.text;
        EXPECT_EQ(lines.size(), 3u) << c.text;
        EXPECT_EQ(lines.back(), c.line) << c.text;
        const ImportedInput in = c.read(c.text, nullptr, 2, {});
        EXPECT_TRUE(in.stopped) << c.text;
        EXPECT_EQ(notesOf(in.notes), "") << c.text;
        // A bound of 2 yields three questions: the extra one shows the caller that there are more,
        // and where they begin.
        ASSERT_EQ(in.questions.size(), 3u) << c.text;
        EXPECT_EQ(in.questions[2].place.line, c.line) << c.text;
        EXPECT_EQ(in.questions[2].number, 3) << c.text;
    }
}

}  // namespace
}  // namespace marvent
