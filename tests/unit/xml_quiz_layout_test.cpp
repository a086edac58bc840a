// The Moodle XML reader parses a plain quiz one element at a time (formats/xml_quiz_layout.h): what it
// reads so, every question, text, note and place, is what the parse of the whole gives; and the scan
// leaves every other layout to that parse.
#include "formats/xml_quiz_layout.h"

#include <gtest/gtest.h>

#include "formats/moodle_xml_reader.h"

namespace marvent {
namespace {

// Compares ways of reading the same quiz: element by element, on threads, and as one whole parse.
// The reference comes from giving the quiz element an empty attribute, a layout quizElementSpans
// refuses, so the same body is parsed whole. This helper flattens an import to text, notes of the
// file first and then each question with its place, answer, stem, choices and notes, so one string
// comparison covers content, order and position. Later tests hold the scan itself to exact spans,
// and a scan in parts to a scan in one.
std::string described(const ImportedInput& in) {
    std::string out;
    const auto notes = [&](const std::vector<ImportNote>& list) {
        for (const ImportNote& n : list)
            out += std::to_string(n.place.line) + ":" + std::to_string(n.place.column) +
                   (n.kind == NoteKind::Warning ? ": warning: " : ": ") + n.message + "\n";
    };
    notes(in.notes);
    for (const ImportedQuestion& q : in.questions) {
        out += q.label() + " at " + std::to_string(q.place.line) + ":" + std::to_string(q.place.column) +
               ", answer " + std::to_string(q.answer) + "\n";
        for (const std::string& line : q.stem) out += " " + line + "\n";
        for (const std::string& choice : q.choices) out += " - " + choice + "\n";
        notes(q.notes);
    }
    return out;
}

TEST(XmlQuizLayout, ElementByElementReadsAsTheWhole) {
    // Full of false ends for a scan: a > inside a quoted attribute, and </question> inside CDATA
    // and inside a comment. The multibyte characters make byte and character counts differ.
    const std::string question =
        " <question type=\"multichoice\" note='a>b'>\n  <name><text>Q</text></name>\n"
        "  <questiontext format=\"html\"><text><![CDATA[<p>It </question> \xe2\x82\xac]]>"
        "<!-- </question> --></text></questiontext>\n"
        "  <answer fraction=\"100\"><text>r\xe2\x80\x94ght</text></answer>\n"
        "  <answer fraction=\"50\"><text>&lt;w&gt; <?pi x?></text></answer>\n </question>\n";
    // After the plain pair come empty and self-closed questions, other elements, a comment between
    // elements, a CRLF and a space inside an end tag, then an answer that does not fit its
    // question type.
    const std::string bodies[] = {
        question + question,
        " <question type=\"category\"/>\n <info><x/></info>\n" + question + " <!-- c -->\n" + question +
            " <question type=\"essay\"></question>\n <question>\r\n</question >\n",
        question +
            " <question type=\"truefalse\"><answer fraction=\"100\"><text>maybe</text></answer>"
            "</question>\n <tail/>",
    };
    for (const std::string& body : bodies) {
        const std::string plain = "<?xml version=\"1.0\"?>\n<quiz>\n" + body + "</quiz>\n";
        ASSERT_TRUE(quizElementSpans(plain, 256)) << body;
        // The same places, in a layout left to the whole's parse.
        const std::string other = "<?xml version=\"1.0\"?>\n<quiz a=\"\">\n" + body + "</quiz>\n";
        ASSERT_FALSE(quizElementSpans(other, 256));
        EXPECT_EQ(described(readMoodleXml(plain)), described(readMoodleXml(other))) << body;
        // One folding for each read, so that neither sees what the other gathered.
        TextFolding fold;
        TextFolding foldToo;
        EXPECT_EQ(described(readMoodleXml(plain, &fold)), described(readMoodleXml(other, &foldToo)));
    }
}

// The lists are written in the order given, so equal strings mean the same order as well as the
// same counts.
std::string foldsOf(TextFolding& folding) {
    std::string out;
    for (const char32_t c : folding.wanted()) out += "wanted " + std::to_string(c) + "\n";
    for (const TextFolding::Folded& f : folding.takeFolded())
        out += "folded " + std::to_string(f.code) + " x " + std::to_string(f.count) + "\n";
    return out;
}

// Read on threads, a quiz long enough for many pieces (places carried from piece to piece, on one line
// too), with categories, faults and folds met in another order on each thread: what the whole's parse
// reads, whether kept or handed to a sink that stops, and the same folds wanted and made.
TEST(XmlQuizLayout, ReadOnThreadsAsTheWhole) {
    std::string body;
    for (int i = 0; i < 400; ++i) {
        body +=
            i % 7 == 0 ? " <question type=\"category\"><category><text>c</text></category></question>\n" : "";
        // The tests run in order: i = 15 divides by both 3 and 5 and takes the first mark.
        const std::string mark = i % 3 == 0 ? "\xe2\x80\x99" : i % 5 == 0 ? "\xe2\x80\x94" : "\xc5\x81";
        // The periods 11, 13 and 17 vary the length, the four-byte character and the faulty
        // fraction "x" independently, so pieces of the text differ wherever they are cut.
        body += " <question type=\"multichoice\"><name><text>Q" + std::to_string(i) +
                "</text></name>\n  <questiontext format=\"html\"><text>" + std::string(i % 11, 'x') +
                "line " + mark + "<br/>two \xe2\x82\xac" + (i % 13 == 0 ? "\xf0\x9f\x98\x80" : "") +
                "</text></questiontext>\n  <answer fraction=\"100\"><text>r" + mark +
                "</text></answer>\n  <answer fraction=\"" + (i % 17 == 0 ? "x" : "0") +
                "\"><text>w</text></answer>\n </question>\n";
    }
    // With the line breaks gone, the whole body lies on one line and a place differs only by its
    // column, which must then carry across pieces.
    std::string oneLine = body;
    std::erase(oneLine, '\n');
    for (const std::string& b : {body, oneLine}) {
        const std::string plain = "<quiz>\n" + b + "</quiz>\n", whole = "<quiz a=\"\">\n" + b + "</quiz>\n";
        // The body has 400 multiple-choice questions, so 300 stops the read partway.
        for (const std::size_t most : {kAllQuestions, std::size_t{300}}) {
            TextFolding wholeFolding(FoldLevel::Punctuation), threadsFolding(FoldLevel::Punctuation);
            // Both foldings learn the same replacement for U+2019, the mark of every third
            // question; the other marks are not taught here.
            for (TextFolding* f : {&wholeFolding, &threadsFolding}) f->learn(0x2019, false, "'");
            const ImportedInput expected = readMoodleXml(whole, &wholeFolding, most);
            std::string handed;
            std::size_t count = 0;
            // The limit passed is kAllQuestions, so that only the sink's answer ends the read.
            readMoodleXmlOnThreads(4, plain, &threadsFolding, kAllQuestions, [&](ImportedQuestion&& q) {
                ImportedInput one;
                one.questions.push_back(std::move(q));
                handed += described(one);
                // The question is added before the answer is given: with `most` at 300, false
                // first comes at the 301st, which is already in `handed`.
                return ++count <= most;
            });
            EXPECT_EQ(described(expected), handed) << most;
            EXPECT_EQ(foldsOf(wholeFolding), foldsOf(threadsFolding));
            // The same without a sink or folding, the questions being kept in the result, and with
            // another number of threads.
            EXPECT_EQ(described(readMoodleXmlOnThreads(3, plain, nullptr, most, {})),
                      described(readMoodleXml(whole, nullptr, most)));
        }
    }
}

TEST(XmlQuizLayout, SpansAndTheLayoutsLeftToTheWholeParse) {
    const auto spans =
        quizElementSpans("<quiz>\n<question a=\"/>\"/><b><c/></b><question></question></quiz>", 256);
    ASSERT_TRUE(spans);
    ASSERT_EQ(spans->size(), 3u);
    // Offsets count bytes, and end is one past the element: the first starts after "<quiz>" and a
    // line break, at 7, and its 18 bytes end at 25. The /> inside the quotes must not end it
    // sooner. The <b> element takes 25 to 36, the last question 36 to 57.
    EXPECT_EQ((*spans)[0].begin, 7u);
    EXPECT_EQ((*spans)[0].end, 25u);
    EXPECT_TRUE((*spans)[0].question);
    EXPECT_FALSE((*spans)[1].question);
    EXPECT_EQ((*spans)[2].end, 57u);
    // Each breaks the plain layout in one way, such as text or CDATA between elements, a doctype,
    // another root, a missing end or something after the quiz. The nested one is too deep: quiz,
    // a, b and c make 4 levels against a limit of 3.
    for (const std::string_view text :
         {"<quiz>x<question/></quiz>", "<quiz><![CDATA[x]]></quiz>", "<!DOCTYPE quiz><quiz></quiz>",
          "<root><question/></root>", "<quiz><question>", "<quiz></quiz>x", "<quiz><!-- </quiz>",
          "<quiz><a><b><c/></b></a></quiz>", "<?pi?><quiz></quiz>", "<quiz></quiz><quiz></quiz>"})
        EXPECT_FALSE(quizElementSpans(text, 3)) << text;
    // The length is given because a view made from the literal alone would stop at the null byte.
    EXPECT_FALSE(quizElementSpans(std::string_view("<quiz><!-- \0 --></quiz>", 23), 3));
    // The quiz element counts as a level: quiz, a and b make exactly 3, which is still allowed.
    EXPECT_TRUE(quizElementSpans("<quiz><a><b/></a></quiz>", 3));
}

// Scanned in parts, each from a guess at where an element begins (a "<question" in text, a comment or
// CDATA, after another kind of element, inside a deep one), the spans are those of one scan, or none alike.
TEST(XmlQuizLayout, ScannedInPartsAsInOne) {
    const std::string elements[] = {
        "<question type=\"a\"><text>x</text></question>\n",
        "<question><text><![CDATA[ <question> ]]></text></question>\n",
        "<!-- <question> -->\n",
        "<info> <question/> </info>\n",
        "<question\n a='<question >'/>",
        "<question><a><b><c/></b></a></question>\n",
    };
    std::string body;
    // 7i mod 6 equals i mod 6, so the six elements come in turn, ten times each; the extra spaces
    // shift where the parts are cut.
    for (int i = 0; i < 60; ++i) body += elements[(i * 7) % 6] + (i % 4 == 0 ? " " : "");
    // The last two go wrong only after the whole body, when earlier parts have already scanned
    // well. Here they are held only to agreement between one scan and many.
    const std::string texts[] = {
        "<?xml version=\"1.0\"?>\n<quiz>\n" + body + "</quiz>\n",
        "<quiz>" + body + "</quiz><!-- <question> " + std::string(200, '-') + " -->",
        "<quiz>" + body + "<question><!-- </question>",
        "<quiz>" + body + "</quiz>" + body,
    };
    for (const std::string& text : texts) {
        for (const int depth : {256, 4}) {
            const auto one = quizElementSpans(text, depth);
            for (unsigned parts = 2; parts <= 12; ++parts) {
                const auto inParts = quizElementSpans(text, depth, parts);
                ASSERT_EQ(one.has_value(), inParts.has_value()) << parts << text;
                if (!one) continue;
                ASSERT_EQ(one->size(), inParts->size()) << parts;
                for (std::size_t i = 0; i < one->size(); ++i)
                    EXPECT_TRUE((*one)[i].begin == (*inParts)[i].begin &&
                                (*one)[i].end == (*inParts)[i].end &&
                                (*one)[i].question == (*inParts)[i].question)
                        << parts << " " << i;
            }
        }
    }
    // Keeps the loop from passing emptily: it would also be satisfied if every scan gave nothing.
    // At depth 4 the scan must refuse, since <c/> lies at level 5.
    EXPECT_TRUE(quizElementSpans(texts[0], 256) && quizElementSpans(texts[1], 256));
    EXPECT_FALSE(quizElementSpans(texts[0], 4));
}

}  // namespace
}  // namespace marvent
