// Sessions of the grade reset: the bytes of the header and the end record before and after, the
// questions kept, a second reset, files without an end record, and the browse afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/review_fixture.h"

namespace marvent::test {
namespace {

Session& resetGrades(Session& s) {
    return choose(s, MenuItem::ZeroGrades);
}

const std::string kName = "JANE Q. STUDENT";

// Three questions under a header with a grade record, with bytes of no meaning in its fields 1, 3 and
// 7 to 12, and an old end record holding anything in its fields 3 to 12, the name among them.
std::string gradedFile() {
    std::string header = headerRecord(5, 3, kName, 77, "HDRTX");
    header.replace(0, 6, "HEADER");
    header.replace(163, 8, "JUNK3333");
    for (int i = 474; i < 640; ++i) header[i] = static_cast<char>('A' + i % 26);
    std::string end = endOfListRecord(5);
    for (int i = 158; i < 640; ++i) end[i] = 'Z';
    end.replace(316, kName.size(), kName);
    return header + questionOf(1) + questionOf(2) + questionOf(3) + end;
}

// The header as the reset writes it: the end record named, headerText kept, the grade record cleared,
// fields 7 to 12 as they were.
std::string clearedHeader(const std::string& oldHeader) {
    std::string h = headerRecord(5, 0, "", 0, "HDRTX");
    h.replace(474, 166, oldHeader.substr(474));
    return h;
}

// The end record at record 5: "0", 6 as the next record, and fields 3 to 12 of the header as it was
// read, without the student's name.
std::string rewrittenEndRecord(const std::string& oldHeader) {
    std::string e = endOfListRecord(5);
    e.replace(158, 482, oldHeader.substr(158));
    e.replace(316, 79, blanks(79));
    return e;
}

TEST(ZeroGradeRecord, ClearsTheGradeRecordAndRewritesTheEndRecordInItsPlace) {
    Session s;
    const std::string before = gradedFile();
    s.writeFile("QUIZ.DAT", before);
    resetGrades(s.start()).then([&](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        EXPECT_FALSE(s.program().records.quizFileOpen());
        const std::string after = s.readFile("QUIZ.DAT");
        ASSERT_EQ(after.size(), before.size());
        const std::string oldHeader = recordAt(before, 1);
        EXPECT_EQ(recordAt(after, 1), clearedHeader(oldHeader));
        EXPECT_EQ(recordAt(after, 5), rewrittenEndRecord(oldHeader));
        EXPECT_EQ(after.substr(640, 3 * 640), before.substr(640, 3 * 640));
        EXPECT_EQ(after.find("JANE"), std::string::npos);
        EXPECT_EQ(s.files().entries("write "),
                  (std::vector<std::string>{"write QUIZ.DAT 5", "write QUIZ.DAT 1"}));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// A damaged header that names a question, itself or a record the file does not hold (as an interrupted
// append may leave it): the end record is rewritten where the list really ends, and the header names it.
TEST(ZeroGradeRecord, AHeaderNamingNoEndRecordHasTheEndRecordFoundAndNamed) {
    for (std::int16_t named : {1, 2, 4, 9, 32767}) {
        Session s;
        std::string before = gradedFile();
        before.replace(79, 2, std::string{static_cast<char>(named & 0xFF), static_cast<char>(named >> 8)});
        s.writeFile("QUIZ.DAT", before);
        resetGrades(s.start()).then([&](Session& s) {
            EXPECT_TRUE(showsMainMenu(s)) << named << s.dump();
            const std::string after = s.readFile("QUIZ.DAT");
            ASSERT_EQ(after.size(), before.size()) << named;
            const std::string oldHeader = recordAt(before, 1);
            EXPECT_EQ(recordAt(after, 1), clearedHeader(oldHeader)) << named;
            EXPECT_EQ(recordAt(after, 5), rewrittenEndRecord(oldHeader)) << named;
            EXPECT_EQ(after.substr(640, 3 * 640), before.substr(640, 3 * 640)) << named;
        });
        EXPECT_EQ(s.run(), Session::kWaiting) << named;
    }
}

TEST(ZeroGradeRecord, ASecondResetCopiesTheClearedHeaderIntoTheEndRecord) {
    Session s;
    const std::string before = gradedFile();
    s.writeFile("QUIZ.DAT", before);
    std::string afterFirst;
    resetGrades(s.start()).then([&](Session& s) { afterFirst = s.readFile("QUIZ.DAT"); });
    resetGrades(s).then([&](Session& s) {
        EXPECT_TRUE(showsMainMenu(s));
        const std::string after = s.readFile("QUIZ.DAT");
        EXPECT_EQ(recordAt(after, 1), recordAt(afterFirst, 1));
        EXPECT_EQ(recordAt(after, 5), rewrittenEndRecord(recordAt(afterFirst, 1)));
        EXPECT_EQ(after.substr(640, 3 * 640), before.substr(640, 3 * 640));
        EXPECT_EQ(after.find("JANE"), std::string::npos);
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(ZeroGradeRecord, AHeaderNamingNoEndRecordIsLeftAsItIs) {
    struct Case {
        const char* what;
        bool exists;
        std::string bytes;
    } cases[] = {
        {"no file", false, ""},
        {"an empty file", true, ""},
        {"end record 0", true, headerRecord(0, 2, kName, 5)},
        {"end record -3", true, headerRecord(-3, 2, kName, 5) + questionOf(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        if (c.exists) s.writeFile("QUIZ.DAT", c.bytes);
        resetGrades(s.start()).then([&](Session& s) {
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
            EXPECT_FALSE(s.program().records.quizFileOpen());
            EXPECT_TRUE(s.files().entries("write ").empty());
            EXPECT_EQ(s.readFile("QUIZ.DAT"), c.bytes);
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

TEST(ZeroGradeRecord, TheBrowseThenShowsNoStudentThoughTheQuestionsKeepTheirAnswers) {
    Session s;
    s.writeFile("QUIZ.DAT", reviewFile(3, 2, kName));
    choose(resetGrades(s.start()), MenuItem::Review).line("B").line("").then([](Session& s) {
        EXPECT_EQ(s.row(7), blanks(80)) << s.dump();
        EXPECT_EQ(s.text(18, 1, 32), blanks(32));
        EXPECT_EQ(s.text(18, 33, 8), "ANSWER A");
        EXPECT_EQ(recordAt(s.readFile("QUIZ.DAT"), 2)[639], 'a');
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

}  // namespace
}  // namespace marvent::test
