// Sessions of the append action: the entry screen, the lines and the answer, the append point, the F5
// start-over, and what QUIZ.DAT holds after each accepted question and at the end of the append.
#include "entry/append_questions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "codepage/format_number.h"
#include "quizfile/record_layout.h"
#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

std::string padded(const std::string& text) {
    return text + blanks(80 - static_cast<int>(text.size()));
}
std::string twoBytes(std::int16_t v) {
    return encodeTwoByte(v);
}

// An end record at `number` with fields 3 to 12 of its own, as a question entered before it left them.
std::string oldEndRecord(std::int16_t number, const std::string& reference = "R12",
                         char studentAnswer = 'X') {
    WorkingSet w;
    w.line1 = "0";
    w.line3 = "OLD THREE";
    w.line7 = "OLD SEVEN";
    w.line8 = "OLD EIGHT";
    w.answer = "D";
    w.reference = reference;
    w.masterNumber = encodeTwoByte(static_cast<std::int16_t>(number - 2));
    w.studentAnswer = std::string(1, studentAnswer);
    RecordBuffer b{};
    encodeEndRecord(w, static_cast<std::int16_t>(number + 1), b);
    return std::string(b.data(), b.size());
}

// Questions 1 to 3 in records 2 to 4, the end record at 5 and a student's grade record in the header.
std::string threeQuestionFile() {
    return quizFile({{{"Q1"}, 'A', 1}, {{"Q2"}, 'B', 2}, {{"Q3"}, 'C', 3}}, {.named = 5,
                                                                             .withEnd = false,
                                                                             .gradeCount = 3,
                                                                             .studentName = "JANE DOE",
                                                                             .gradeValue = 77,
                                                                             .headerText = "HDR01",
                                                                             .tail = oldEndRecord(5)});
}

// What an end record at `number` holds when the working set holds `question`'s fields.
std::string endRecordFrom(const std::string& question, std::int16_t number) {
    return "0" + blanks(78) + twoBytes(static_cast<std::int16_t>(number + 1)) + blanks(77) +
           question.substr(158);
}

// The header as the append leaves it: naming `end`, the grade record cleared, fields 7 to 12 those of the
// end record.
std::string clearedHeader(std::int16_t end, const std::string& endRecord, const std::string& headerText) {
    return headerRecord(end, 0, "", 0, headerText).substr(0, 474) + endRecord.substr(474);
}

const std::vector<std::string> kLines = {"WHAT IS 2 + 2?", "A. 3",    "B. 4", "C. 5",
                                         "D. 22",          "E. NONE", "",     "END"};

void typeLines(Session& s, const std::vector<std::string>& lines) {
    for (const std::string& l : lines) s.line(l);
}

Session& startAppend(Session& s, bool colour = true) {
    return startAndChoose(s, MenuItem::Append, colour);
}

void expectEntryScreen(const Session& s, int number, bool colour = true) {
    EXPECT_EQ(s.row(1),
              padded(blanks(30) + "QUESTION NUMBER " + formatNumber(static_cast<std::int16_t>(number))))
        << s.dump();
    EXPECT_EQ(s.row(3), padded(blanks(20) + "PRESS F10 AND <ENTER> FOR EMERGENCY EXIT"));
    EXPECT_EQ(s.row(5), padded(blanks(15) + "ON EMPTY SCREEN, PRESS <ENTER> TO WRITE END RECORD"));
    EXPECT_EQ(s.row(7), padded(blanks(20) + "ENTER UP TO 8 LINES OF TEXT AND ANSWERS"));
    EXPECT_EQ(s.row(12), blanks(79) + "|");
    EXPECT_EQ(s.row(25), padded(blanks(13) + "PRESS F5 & ENTER FOR OOPS! - START OVER FOR CORRECTION"));
    for (int r : {2, 4, 6, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24})
        EXPECT_EQ(s.row(r), blanks(80)) << r << s.dump();
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            ASSERT_EQ(s.cell(r, c).fg, colour ? 15 : 7) << r << "," << c;
            ASSERT_EQ(s.cell(r, c).bg, colour ? 1 : 0) << r << "," << c;
        }
    if (colour) {
        EXPECT_EQ(s.screen().border(), 1);
    }
    EXPECT_EQ(s.screen().cursorRow(), 12);
    EXPECT_EQ(s.screen().cursorColumn(), 1);
}

TEST(AppendQuestions, AHeaderNamingRecordFiveStoresQuestionFourAndKeepsTheFileEnded) {
    Session s;
    s.writeFile("QUIZ.DAT", threeQuestionFile());
    const std::string question = questionRecord(kLines, 'B', 4, "R12", 'X');
    const std::string committed = clearedHeader(6, endRecordFrom(question, 6), "HDR01") +
                                  threeQuestionFile().substr(640, 3 * 640) + question +
                                  endRecordFrom(question, 6);
    startAppend(s);
    s.then([](Session& s) {
        expectEntryScreen(s, 4);
        EXPECT_EQ(s.program().console.traps().state(TrapKey::F5), TrapState::Enabled);
    });
    typeLines(s, kLines);
    s.line("b");
    s.then([&](Session& s) {
        expectEntryScreen(s, 5);
        // Stored at once, end record and header included; the working set is the question as typed.
        EXPECT_EQ(s.readFile("QUIZ.DAT"), committed);
        const Program& r = s.program();
        EXPECT_EQ(r.currentRecord, 6);
        EXPECT_EQ(r.workingSet.line1, kLines[0]);
        EXPECT_EQ(r.workingSet.line7, "");
        EXPECT_EQ(r.workingSet.answer, "B");
        EXPECT_EQ(r.workingSet.masterNumber, twoBytes(4));
        EXPECT_EQ(r.workingSet.reference, "R12");
        EXPECT_FALSE(s.program().headerPointerTried);
    });
    s.line("");
    s.then([&](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        EXPECT_FALSE(s.program().records.quizFileOpen());
        EXPECT_EQ(s.program().console.traps().state(TrapKey::F5), TrapState::Disabled);
        // The normal end leaves the same bytes as the commit did.
        const std::string f = s.readFile("QUIZ.DAT");
        EXPECT_EQ(f, committed);
        EXPECT_EQ(recordAt(f, 5).substr(636, 3), std::string("\x04\x00 ", 3));
        EXPECT_EQ(recordAt(f, 6).substr(79, 2), std::string("\x07\x00", 2));
        EXPECT_EQ(recordAt(f, 1).substr(79, 2), std::string("\x06\x00", 2));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(AppendQuestions, EndedAtOnceRewritesTheEndRecordAndClearsTheGradeRecord) {
    Session s;
    s.writeFile("QUIZ.DAT", threeQuestionFile());
    startAppend(s, false);
    s.then([](Session& s) { expectEntryScreen(s, 4, false); });
    s.line("");
    s.then([](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        const std::string end = oldEndRecord(5);
        EXPECT_EQ(s.readFile("QUIZ.DAT"),
                  clearedHeader(5, end, "HDR01") + threeQuestionFile().substr(640, 4 * 640));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(AppendQuestions, AHeaderNamingRecordOnePutsQuestionOneInRecordTwo) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(1));
    startAppend(s);
    s.then([](Session& s) { expectEntryScreen(s, 1); });
    typeLines(s, kLines);
    s.line("A").line("");
    s.then([](Session& s) {
        const std::string f = s.readFile("QUIZ.DAT");
        ASSERT_EQ(f.size(), 3u * 640);
        // The working set came from record 1: its blank fields 10 and 12 go out with the question.
        const std::string question = questionRecord(kLines, 'A', 1, "   ", ' ');
        EXPECT_EQ(recordAt(f, 2), question);
        EXPECT_EQ(recordAt(f, 3), endRecordFrom(question, 3));
        EXPECT_EQ(recordAt(f, 1).substr(79, 2), std::string("\x03\x00", 2));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// A header naming record 1 over questions, or a record that the file does not hold: the question goes
// behind the last one, where the readers that walk the records find it, and none is written over.
TEST(AppendQuestions, AHeaderNamingItselfOrARecordBeyondTheFileIsFollowedToTheEndRecord) {
    for (std::int16_t named : {1, 9, 32767}) {
        Session s;
        const std::string before = threeQuestionFile().replace(79, 2, twoBytes(named));
        s.writeFile("QUIZ.DAT", before);
        startAppend(s);
        s.then([](Session& s) { expectEntryScreen(s, 4); });
        typeLines(s, kLines);
        s.line("B").line("");
        s.then([&](Session& s) {
            const std::string f = s.readFile("QUIZ.DAT");
            ASSERT_EQ(f.size(), 6u * 640) << named;
            EXPECT_EQ(f.substr(640, 3 * 640), before.substr(640, 3 * 640)) << named;
            EXPECT_EQ(recordAt(f, 5), questionRecord(kLines, 'B', 4, "R12", 'X')) << named;
            EXPECT_EQ(recordAt(f, 1).substr(79, 2), twoBytes(6)) << named;
        });
        EXPECT_EQ(s.run(), Session::kWaiting) << named;
    }
}

TEST(AppendQuestions, OnlyALineOneThatIsEmptyOrBeginsWithZeroEndsTheAppend) {
    const struct {
        std::string line1;
        bool ends;
    } cases[] = {{"", true},    {"0", true},    {"0 AND MORE TEXT", true},
                 {" 0", false}, {"   ", false}, {"O", false}};
    for (const auto& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", threeQuestionFile());
        startAppend(s).line(c.line1);
        if (!c.ends) typeLines(s, {"", "", "", "", "", "", ""});
        s.then([&](Session& s) {
            EXPECT_EQ(showsMainMenu(s), c.ends) << "'" << c.line1 << "'" << s.dump();
            if (c.ends) return;
            EXPECT_EQ(s.row(1).substr(30, 19), "QUESTION NUMBER  4 ");
            EXPECT_EQ(s.text(21, 25, 21), "ENTER CORRECT ANSWER ");
        });
        s.line("E").then([&](Session& s) {
            if (c.ends) return;
            expectEntryScreen(s, 5);
            const std::string q = recordAt(s.readFile("QUIZ.DAT"), 5);
            EXPECT_EQ(q, questionRecord({c.line1}, 'E', 4, "R12", 'X'));
            EXPECT_EQ(q.substr(79, 79), blanks(79));  // empty lines 2 to 8 are stored as blanks
        });
        s.run();
    }
}

TEST(AppendQuestions, RefusedAnswersAskAgainWithRowTwentyBlankedFromColumn46) {
    Session s;
    s.writeFile("QUIZ.DAT", threeQuestionFile());
    startAppend(s);
    // Line 8 spills 60 characters on row 20; the blanks after line 8 clear its first 20.
    typeLines(s, {"Q", "", "", "", "", "", "", std::string(140, 'x')});
    s.then([](Session& s) {
        EXPECT_EQ(s.row(20), blanks(20) + std::string(40, 'x') + blanks(20)) << s.dump();
        EXPECT_EQ(s.row(19).substr(79), " ");  // the marker of row 19 goes after line 8
        EXPECT_EQ(s.text(21, 25, 21), "ENTER CORRECT ANSWER ");
        EXPECT_EQ(s.screen().cursorRow(), 21);
        EXPECT_EQ(s.screen().cursorColumn(), 46);
    });
    int refusals = 0;
    for (const char* refused : {"F", "", "AB", "A ", " A", "a b"}) {
        s.line(refused).then([&](Session& s) {
            ++refusals;
            EXPECT_EQ(s.row(20),
                      blanks(20) + std::string(25, 'x') + blanks(8) + std::string(7, 'x') + blanks(20))
                << refused << s.dump();
            EXPECT_EQ(s.text(21, 25, 21), "ENTER CORRECT ANSWER ");
            EXPECT_EQ(s.screen().cursorRow(), 21);
            EXPECT_EQ(s.screen().cursorColumn(), 46);
            EXPECT_EQ(s.row(22), blanks(80));  // no message
            EXPECT_EQ(s.readFile("QUIZ.DAT"), threeQuestionFile());
        });
    }
    s.line("c").then([](Session& s) {
        expectEntryScreen(s, 5);
        EXPECT_EQ(recordAt(s.readFile("QUIZ.DAT"), 5).substr(632, 1), "C");
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
    EXPECT_EQ(refusals, 6);
}

TEST(AppendQuestions, ALongLineIsCutTo79AndItsSpillIsCleared) {
    Session s;
    s.writeFile("QUIZ.DAT", threeQuestionFile());
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>('A' + i % 26);
    startAppend(s).line("Q").line("TWO").line(hundred);
    s.then([&](Session& s) {
        // Line 4 is being read on row 15, where the echo of line 3 spilled its last 20 characters.
        EXPECT_EQ(s.row(14), hundred.substr(0, 79) + " ") << s.dump();
        EXPECT_EQ(s.row(15), blanks(79) + "|");
        EXPECT_EQ(s.row(13).substr(79), " ");
        EXPECT_EQ(s.screen().cursorRow(), 15);
        EXPECT_EQ(s.screen().cursorColumn(), 1);
    });
    typeLines(s, {"", "", "", "", ""});
    s.line("a").then([&](Session& s) {
        EXPECT_EQ(recordAt(s.readFile("QUIZ.DAT"), 5).substr(158, 79), hundred.substr(0, 79));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(AppendQuestions, F5AndEnterStartTheQuestionOverWithNothingWritten) {
    const struct {
        const char* where;
        std::vector<std::string> before;  // lines ended before the line with F5
        std::string typed;                // typed on the line before F5 and Enter
    } cases[] = {
        {"line 1, empty", {}, ""},
        {"line 5", {"ONE", "TWO", "THREE", "FOUR"}, "PART OF FIVE"},
        {"the answer, after a valid letter", kLines, "a"},
    };
    for (const auto& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", threeQuestionFile());
        startAppend(s);
        // Any number of restarts: each one redraws the same question and reads line 1 again.
        for (int restart = 0; restart < 3; ++restart) {
            typeLines(s, c.before);
            s.type(c.typed).key(kF5).key(kEnter);
            s.then([&](Session& s) {
                expectEntryScreen(s, 4);
                EXPECT_EQ(s.readFile("QUIZ.DAT"), threeQuestionFile()) << c.where;
                EXPECT_EQ(s.program().console.traps().state(TrapKey::F5), TrapState::Enabled);
                // What was typed before the restart stays in the working set until it is typed again.
                if (c.before.size() >= 2) {
                    EXPECT_EQ(s.program().workingSet.line2, c.before[1]);
                }
            });
        }
        typeLines(s, kLines);
        s.line("d").then([&](Session& s) {
            expectEntryScreen(s, 5);
            EXPECT_EQ(recordAt(s.readFile("QUIZ.DAT"), 5), questionRecord(kLines, 'D', 4, "R12", 'X'))
                << c.where;
        });
        s.line("").then([](Session& s) { EXPECT_TRUE(showsMainMenu(s)) << s.dump(); });
        EXPECT_EQ(s.run(), Session::kWaiting) << c.where;
    }
}

TEST(AppendQuestions, EveryQuestionOfAnAppendCarriesTheReferenceAndStudentAnswerFoundAtItsStart) {
    Session s;
    s.writeFile("QUIZ.DAT",
                headerRecord(3) + questionRecord({"Q1"}, 'A', 1, "AAA", 'A') + oldEndRecord(3, "Q7!", 'Z'));
    startAppend(s);
    typeLines(s, {"FIRST"});
    typeLines(s, {"", "", "", "", "", "", ""});
    s.line("b");
    typeLines(s, {"SECOND", "", "", "", "", "", "", ""});
    s.line("e").line("");
    s.then([](Session& s) {
        const std::string f = s.readFile("QUIZ.DAT");
        ASSERT_EQ(f.size(), 5u * 640) << s.dump();
        EXPECT_EQ(recordAt(f, 3), questionRecord({"FIRST"}, 'B', 2, "Q7!", 'Z'));
        EXPECT_EQ(recordAt(f, 4), questionRecord({"SECOND"}, 'E', 3, "Q7!", 'Z'));
        EXPECT_EQ(recordAt(f, 5), endRecordFrom(recordAt(f, 4), 5));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(AppendQuestions, ANewFileGetsQuestionsOneAndTwoInRecordsTwoAndThreeOnTheFirstAppend) {
    for (bool missing : {true, false}) {
        Session s;
        if (!missing) s.writeFile("QUIZ.DAT", "");
        startAppend(s);
        s.then([](Session& s) { expectEntryScreen(s, 1); });
        typeLines(s, {"FIRST", "", "", "", "", "", "", ""});
        s.line("a");
        s.then([](Session& s) {
            expectEntryScreen(s, 2);
            EXPECT_EQ(s.readFile("QUIZ.DAT").size(), 3u * 640);
        });
        typeLines(s, {"SECOND", "", "", "", "", "", "", ""});
        s.line("B").line("");
        s.then([](Session& s) {
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
            const std::string f = s.readFile("QUIZ.DAT");
            ASSERT_EQ(f.size(), 4u * 640);
            // Record 2 was read beyond the end of the file: zero bytes in the fields that are not asked for.
            const std::string first = questionRecord({"FIRST"}, 'A', 1, std::string(3, '\0'), '\0');
            const std::string second = questionRecord({"SECOND"}, 'B', 2, std::string(3, '\0'), '\0');
            EXPECT_EQ(recordAt(f, 2), first);
            EXPECT_EQ(recordAt(f, 3), second);
            const std::string end = endRecordFrom(second, 4);
            EXPECT_EQ(recordAt(f, 4), end);
            // The new file's header text was read as five zero bytes and is written back so.
            EXPECT_EQ(recordAt(f, 1), clearedHeader(4, end, std::string(5, '\0')));
        });
        EXPECT_EQ(s.run(), Session::kWaiting) << missing;
    }
}

// The walk for the end of the list, when the header names no end record or an earlier append of the
// run was left before its entry screen.
TEST(AppendQuestions, TheWalkStopsAtTheFirstEndRecordOrTheEndOfTheFile) {
    std::string manyQuestions = headerRecord(0);
    for (int n = 1; n <= 700; ++n) manyQuestions += questionRecord({"Q" + std::to_string(n)}, 'A', n);
    const struct {
        const char* name;
        std::string file;
        bool pointerTried;
        int record;      // where the first question goes
        bool endRecord;  // found by its "0"; else the first record beyond the end
    } cases[] = {
        {"header naming 0, end record at 4",
         headerRecord(0) + questionRecord({"Q1"}, 'A', 1) + questionRecord({"Q2"}, 'B', 2) + oldEndRecord(4) +
             questionRecord({"AFTER"}, 'C', 9),
         false, 4, true},
        {"header naming 0, no end record", headerRecord(0) + questionRecord({"Q1"}, 'A', 1), false, 3, false},
        {"header naming 0, record 2 partly there", headerRecord(0) + std::string(60, 'Q'), false, 3, false},
        {"earlier append left, header naming 6",
         headerRecord(6) + questionRecord({"Q1"}, 'A', 1) + questionRecord({"Q2"}, 'B', 2) + oldEndRecord(4) +
             questionRecord({"X"}, 'C', 9) + questionRecord({"Y"}, 'D', 9),
         true, 4, true},
        {"no end record in the first 600 records", manyQuestions, false, 702, false},
    };
    for (const auto& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", c.file);
        s.program().headerPointerTried = c.pointerTried;
        startAppend(s);
        s.then([&](Session& s) {
            expectEntryScreen(s, c.record - 1);
            EXPECT_FALSE(s.program().headerPointerTried);
            EXPECT_EQ(s.program().workingSet.reference, c.endRecord ? "R12" : std::string(3, '\0'));
        });
        typeLines(s, {"NEW", "", "", "", "", "", "", ""});
        s.line("c");
        s.then([&](Session& s) {
            const std::string f = s.readFile("QUIZ.DAT");
            ASSERT_GE(f.size(), static_cast<std::size_t>(c.record + 1) * 640) << c.name;
            EXPECT_EQ(recordAt(f, c.record).substr(0, 79), "NEW" + blanks(76)) << c.name;
            EXPECT_EQ(recordAt(f, c.record + 1).substr(0, 81),
                      "0" + blanks(78) + twoBytes(static_cast<std::int16_t>(c.record + 2)));
            EXPECT_EQ(recordAt(f, 1).substr(79, 2), twoBytes(static_cast<std::int16_t>(c.record + 1)));
            // Nothing before the append point changed.
            const std::size_t before = std::min<std::size_t>(c.file.size() - 640, (c.record - 2) * 640);
            EXPECT_EQ(f.substr(640, before), c.file.substr(640, before)) << c.name;
        });
        EXPECT_EQ(s.run(), Session::kWaiting) << c.name;
    }
}

TEST(AppendQuestions, F10OnLineThreeOfTheThirdQuestionLeavesWhatAnEmptyLineOneWouldHave) {
    const auto twoQuestions = [](Session& s) {
        s.writeFile("QUIZ.DAT", threeQuestionFile());
        startAppend(s);
        typeLines(s, {"FIRST", "1A", "1B", "1C", "1D", "1E", "1F", "1G"});
        s.line("a");
        typeLines(s, {"SECOND", "2A", "2B", "2C", "2D", "2E", "2F", "2G"});
        s.line("b");
    };
    Session ended;
    twoQuestions(ended);
    ended.line("");
    ended.then([](Session& s) { EXPECT_TRUE(showsMainMenu(s)) << s.dump(); });
    EXPECT_EQ(ended.run(), Session::kWaiting);
    const std::string expected = ended.readFile("QUIZ.DAT");
    ASSERT_EQ(expected.size(), 7u * 640);

    Session f10;
    twoQuestions(f10);
    f10.line("THIRD").line("3A").type("3B").key(kF10).key(kEnter);
    EXPECT_EQ(f10.run(), 0);
    EXPECT_EQ(f10.readFile("QUIZ.DAT"), expected);
}

TEST(AppendQuestions, TheCommitIsOneStepWithEachWriteOnDiskBeforeTheNext) {
    Session s;
    s.writeFile("QUIZ.DAT", threeQuestionFile());
    std::vector<std::size_t> checkpointsAt;  // the length of the file log at every checkpoint
    startAppend(s);
    typeLines(s, kLines);
    s.type("b").then([&](Session& s) {
        KeyTrap& traps = s.program().console.traps();
        traps.setBusyHook([&] {
            checkpointsAt.push_back(s.files().log.size());
            traps.requestAttention();
        });
        traps.requestAttention();
        s.files().log.clear();
    });
    s.key(kEnter).then([](Session& s) { expectEntryScreen(s, 5); });
    EXPECT_EQ(s.run(), Session::kWaiting);
    // The size tells whether the question goes past the end of the file (it does not here). The question
    // goes down twice: first still marked as an end record, then with its own first byte.
    const std::vector<std::string> commit = {"size QUIZ.DAT",    "write QUIZ.DAT 6", "sync QUIZ.DAT",
                                             "write QUIZ.DAT 5", "sync QUIZ.DAT",    "write QUIZ.DAT 5",
                                             "sync QUIZ.DAT",    "write QUIZ.DAT 1", "sync QUIZ.DAT"};
    const auto& log = s.files().log;
    ASSERT_GE(log.size(), commit.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + commit.size()), commit);
    ASSERT_FALSE(checkpointsAt.empty());
    for (std::size_t at : checkpointsAt) EXPECT_TRUE(at == 0 || at >= commit.size()) << at;
}

// The file reaches record `named`, which holds a question: the walk goes on from there to the last record
// number, where neither a question nor an end record behind it can be stored.
TEST(AppendQuestions, NoQuestionIsStoredWhereNoRecordNumberIsLeftForTheEndRecord) {
    for (std::int16_t named : {32766, 32767}) {
        Session s;
        std::string file = threeQuestionFile().replace(79, 2, twoBytes(named));
        file.resize(static_cast<std::size_t>(named - 1) * 640, '\0');
        file += questionRecord({"LAST"}, 'A', 1);
        s.writeFile("QUIZ.DAT", file);
        startAppend(s);
        s.then([](Session& s) { expectEntryScreen(s, 32766); });
        typeLines(s, kLines);
        s.line("a").key(kEnter);  // "Hit any key to return to system"
        EXPECT_EQ(s.run(), 1) << named;
        EXPECT_TRUE(s.program().console.lastReport.starts_with("Overflow in module ")) << s.dump();
        EXPECT_TRUE(s.readFile("QUIZ.DAT") == file);
    }
}

}  // namespace
}  // namespace marvent::test

namespace marvent::test {
namespace {

// A commit cut off by a crash after its question write leaves the header naming the record that now holds
// that question; the next append must not write over it.
TEST(AppendQuestions, AHeaderNamingAQuestionIsFollowedToTheEndRecordBehindIt) {
    Session s;
    const std::string q2 = questionRecord({"Q2"}, 'B', 2);
    s.writeFile("QUIZ.DAT", headerRecord(3) + questionRecord({"Q1"}, 'A', 1) + q2 + oldEndRecord(4));
    startAppend(s);
    s.then([](Session& s) { expectEntryScreen(s, 3); });
    typeLines(s, kLines);
    s.line("D").line("");
    s.then([&](Session& s) {
        const std::string f = s.readFile("QUIZ.DAT");
        ASSERT_EQ(f.size(), 5u * 640);
        EXPECT_EQ(recordAt(f, 3), q2);
        EXPECT_EQ(recordAt(f, 4).substr(0, 14), "WHAT IS 2 + 2?");
        EXPECT_EQ(recordAt(f, 5).substr(0, 1), "0");
        EXPECT_EQ(recordAt(f, 1).substr(79, 2), twoBytes(5));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

}  // namespace
}  // namespace marvent::test
