// The record routines on QUIZ.DAT (program/question_files.h, program/record_routines.h), run inside whole
// program sessions: what they read, what bytes they write, where they continue, and when the writes reach
// the disk.
#include "program/record_routines.h"

#include <gtest/gtest.h>

#include <string>

#include "console/fatal_error.h"
#include "program/end_program.h"
#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

// The bytes are copied with an explicit count, so zero bytes inside a record survive. A conversion
// that stopped at the first zero would cut a field such as "\x05\x00" short.
std::string bufferBytes(const RecordBuffer& b, int first, int count) {
    return std::string(b.data() + first, count);
}

// F10 as the start-up sets it, for actions that a test runs directly.
void armF10(Program& p) {
    // A test that runs an action directly has no handler for F10 until this is called, so the
    // tests that press F10 call it before they open the file. Arming names the routine to run,
    // enabling lets the key trigger it.
    p.console.traps().arm(TrapKey::F10, endProgram);
    p.console.traps().enable(TrapKey::F10);
}

// The action a test runs: its routine calls, then a key wait so that the test can look at the state.
void holdForKey(Program& p) {
    // The wait is also a point at which pending writes are synced, so a test that looks at the
    // file log here sees the sync as well.
    p.console.waitKey();
}

// Three questions from record 2 on, each with a 120-character line 3, then finishQuizFile at record 5.
void appendThreeQuestions(Program& p) {
    Program& r = p;
    // Opening loads record 1 into the working set. The loop then replaces just four fields per
    // question, and the others keep what the opening or an earlier turn left there, which is why
    // the tests check only these four.
    openQuizFile(r);
    for (std::int16_t n = 2; n <= 4; ++n) {
        r.workingSet.line1 = "QUESTION " + std::to_string(n - 1);
        // 120 characters are more than the 79 bytes of a line field, so the stored record shows
        // the cut. The letter differs per record: n = 2 gives 'c', 3 gives 'd' and 4 gives 'e'.
        r.workingSet.line3 = std::string(120, static_cast<char>('a' + n));
        r.workingSet.answer = "C";
        // The number is stored as two bytes with the low byte first, so question 1 becomes
        // "\x01\x00" at byte 636 of its record.
        r.workingSet.masterNumber = encodeTwoByte(static_cast<std::int16_t>(n - 1));
        r.currentRecord = n;
        writeRecord(r, r.currentRecord);
    }
    // The end record goes directly behind the last question, which is in record 4. The header will
    // name this same number, so a wrong value here would give a wrong question count later.
    r.currentRecord = 5;
    finishQuizFile(r, r.currentRecord);
}

TEST(OpenQuizFile, CreatesAMissingFileEmptyAndLoadsAnEmptyHeader) {
    Session s;
    // The steps of the script are queued before run starts. This one is carried out when the
    // action reaches its key wait, so it sees the state that openQuizFile left.
    s.then([](Session& s) {
        const Program& r = s.program();
        EXPECT_TRUE(std::filesystem::is_regular_file(s.file("QUIZ.DAT")));
        EXPECT_EQ(std::filesystem::file_size(s.file("QUIZ.DAT")), 0u);
        EXPECT_TRUE(r.records.quizFileOpen());
        EXPECT_EQ(r.currentRecord, 1);
        EXPECT_EQ(r.header.endRecord, 0);
        EXPECT_EQ(r.header.gradeCount, 0);
        EXPECT_EQ(r.header.gradeValue, 0);
        // The count is the end record's number minus 2, for the header and the first question's
        // record offset: 5 gives 3 questions. An empty file has end record 0 and so gives -2,
        // which callers must not take for a usable count.
        EXPECT_EQ(questionCount(r), -2);
        EXPECT_EQ(r.header.headerText, std::string(5, '\0'));
        EXPECT_EQ(r.header.studentName, std::string(25, '\0'));
        // Fields read from a file without data are full-length strings of zero bytes, not empty
        // strings and not blanks. Comparisons with blanks therefore fail on a new file.
        EXPECT_EQ(r.workingSet.line1, std::string(79, '\0'));
        EXPECT_EQ(r.workingSet.studentAnswer, std::string(1, '\0'));
    });
    // The unary plus turns the lambda into a plain function pointer, which is possible only
    // without captures. The action can therefore reach the session's state just through its
    // Program argument.
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        holdForKey(p);
    }),
              Session::kWaiting);
}

TEST(OpenQuizFile, LoadsTheHeaderValuesAndLeavesRecordOneInTheWorkingSet) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(5, -1, "JANE DOE", 77, "HDR01") + endOfListRecord(2));
    s.then([](Session& s) {
        const Program& r = s.program();
        EXPECT_EQ(r.header.endRecord, 5);
        EXPECT_EQ(questionCount(r), 3);
        EXPECT_EQ(r.header.headerText, "HDR01");
        EXPECT_EQ(r.header.gradeValue, 77);
        // Text fields keep their padding when loaded: 8 letters and 17 blanks make the 25
        // characters of the name. Code that compares names has to allow for the blanks.
        EXPECT_EQ(r.header.studentName, "JANE DOE" + blanks(17));
        EXPECT_EQ(r.header.gradeCount, -1);
        // A negative count is a stored value like another and loads unchanged, but it does not
        // count as having a grade record.
        EXPECT_FALSE(hasGradeRecord(r.header.gradeCount));
        EXPECT_EQ(r.workingSet.line2, std::string("\x05\x00", 2) + blanks(77));
        EXPECT_EQ(r.workingSet.line3, "HDR01" + blanks(74));
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        holdForKey(p);
    }),
              Session::kWaiting);
}

TEST(FinishQuizFile, ThreeQuestionsEndAtRecordFiveAndTheMenuReturns) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(2) + endOfListRecord(2));
    s.then([](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        EXPECT_FALSE(s.program().records.quizFileOpen());
        const std::string f = s.readFile("QUIZ.DAT");
        ASSERT_EQ(f.size(), 5u * 640);
        EXPECT_EQ(f.substr(79, 2), std::string("\x05\x00", 2));
        // The end record carries its own number plus one in field 2, here 6 in record 5, while the
        // header's field 2 holds the end record's number itself, 5.
        EXPECT_EQ(recordAt(f, 5).substr(79, 2), std::string("\x06\x00", 2));
        for (int n = 2; n <= 4; ++n) {
            const std::string q = recordAt(f, n);
            EXPECT_EQ(q.substr(0, 79), "QUESTION " + std::to_string(n - 1) + blanks(69));
            EXPECT_EQ(q.substr(158, 79), std::string(79, static_cast<char>('a' + n)));  // 120 cut to 79
            EXPECT_EQ(q.substr(632, 1), "C");
            EXPECT_EQ(q.substr(636, 3), std::string(1, static_cast<char>(n - 1)) + std::string("\0 ", 2));
        }
    });
    EXPECT_EQ(s.run(appendThreeQuestions), Session::kWaiting);
}

TEST(FinishQuizFile, WithCurrentRecordFiveFieldByField) {
    Session s;
    // A header with junk in field 1 and behind its values, and a grade record; record 5 has fields 3 to
    // 12 of its own, which the end record and then the header's fields 7 to 12 take over.
    std::string header = headerRecord(5, 3, "JANE DOE", 9, "HDR01");
    // Field n of the line fields starts at byte (n - 1) * 79. The replacements put junk in field
    // 1, in field 3 behind "HDR01" (158 + 12 = 170), and from field 7 on (6 * 79 = 474) to the end
    // of the record.
    header.replace(0, 10, "JUNKJUNK!!");
    header.replace(170, 4, "XXXX");
    header.replace(474, 166, std::string(166, 'h'));
    const std::string five = questionRecord(
        {"OLD LINE 1", "OLD LINE 2", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT"}, 'D', 4, "R9", 'E');
    s.writeFile("QUIZ.DAT", header + questionRecord({"Q1"}, 'A', 1) + questionRecord({"Q2"}, 'B', 2) +
                                questionRecord({"Q3"}, 'C', 3) + five);
    s.then([five](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        const std::string f = s.readFile("QUIZ.DAT");
        ASSERT_EQ(f.size(), 5u * 640);
        const std::string end = recordAt(f, 5), head = recordAt(f, 1);
        EXPECT_EQ(end.substr(0, 79), "0" + blanks(78));
        EXPECT_EQ(end.substr(79, 79), std::string("\x06\x00", 2) + blanks(77));
        EXPECT_EQ(end.substr(158), five.substr(158));
        EXPECT_EQ(head.substr(0, 79), blanks(79));
        EXPECT_EQ(head.substr(79, 79), std::string("\x05\x00", 2) + blanks(77));
        EXPECT_EQ(head.substr(158, 79), "HDR01" + blanks(74));
        // Finishing the file discards the grade that the header held: value and count become zero
        // and the name becomes blank, although the loaded header had count 3, value 9 and a name.
        EXPECT_EQ(head.substr(237, 79), std::string("\0\0", 2) + blanks(77));
        EXPECT_EQ(head.substr(316, 79), blanks(79));
        EXPECT_EQ(head.substr(395, 79), std::string("\0\0", 2) + blanks(77));
        // The header is written from the same buffer right after the end record, so its tail comes
        // from record 5 and the 'h' bytes it had before are gone.
        EXPECT_EQ(head.substr(474), end.substr(474));
        const Program& r = s.program();
        EXPECT_EQ(r.header.gradeCount, 0);
        EXPECT_EQ(r.header.gradeValue, 0);
        // In memory the name is now a single blank, not 25 of them; the padding to the field's
        // width appears only in the record.
        EXPECT_EQ(r.header.studentName, " ");
        EXPECT_EQ(r.header.headerText, "HDR01");
        EXPECT_EQ(r.header.endRecord, 5);  // the loaded value; only the file changed
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 5;
        // This read fills the buffer with record 5. Without it the end record would take its
        // fields 3 to 12 from the header, which was the last record read.
        readRecord(p, p.currentRecord);
        finishQuizFile(p, p.currentRecord);
    }),
              Session::kWaiting);
}

TEST(WriteHeader, NeverChangesBytes474To639OfTheBuffer) {
    Session s;
    const std::string three = questionRecord({"Q2"}, 'B', 2, "R2", 'X');
    s.writeFile("QUIZ.DAT", headerRecord(4, 1, "AL") + questionRecord({"Q1"}, 'A', 1) + three);
    s.then([three](Session& s) {
        const Program& r = s.program();
        EXPECT_EQ(bufferBytes(r.recordBuffer, 474, 166), three.substr(474));
        const std::string head = recordAt(s.readFile("QUIZ.DAT"), 1);
        EXPECT_EQ(head.substr(474), three.substr(474));
        EXPECT_EQ(head.substr(79, 2), std::string("\x03\x00", 2));  // currentRecord, not the loaded 4
        EXPECT_EQ(head.substr(316, 25), "AL" + blanks(23));
        // A plain header write keeps the loaded name and grade count. It is finishQuizFile that
        // resets them, so the two are not interchangeable once a grade has been stored.
        EXPECT_EQ(head.substr(395, 2), std::string("\x01\x00", 2));
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 3;
        readRecord(p, p.currentRecord);
        writeHeaderWithoutCheckpoint(p, p.currentRecord);
        holdForKey(p);
    }),
              Session::kWaiting);
}

TEST(ReadRecord, AFileOf700BytesReadsAsZeroBytesWhereItHasNoData) {
    Session s;
    std::string data = std::string(640, 'H');
    for (int i = 0; i < 60; ++i) data += static_cast<char>(i + 1);
    s.writeFile("QUIZ.DAT", data);
    s.then([](Session& s) {
         Program& r = s.program();
         // Record 1 filled the buffer with 'H' at the opening. All zeros here show that reading a
         // record without data clears the buffer instead of leaving the previous record in it.
         EXPECT_EQ(r.recordBuffer, RecordBuffer{});
         EXPECT_EQ(r.workingSet.line1, std::string(79, '\0'));
         EXPECT_FALSE(isEndRecord(r.workingSet.line1));
         EXPECT_FALSE(recordBeyondEnd(r, 1));
         EXPECT_FALSE(recordBeyondEnd(r, 2));  // partly in the file
         EXPECT_TRUE(recordBeyondEnd(r, 3));
         EXPECT_TRUE(recordBeyondEnd(r, 600));
     })
        .key(kEnter)
        .then([data](Session& s) {
            const Program& r = s.program();
            EXPECT_EQ(bufferBytes(r.recordBuffer, 0, 640), data.substr(640) + std::string(580, '\0'));
            EXPECT_EQ(r.workingSet.line1, data.substr(640, 60) + std::string(19, '\0'));
        });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 3;
        readRecord(p, p.currentRecord);
        holdForKey(p);
        p.currentRecord = 2;
        readRecord(p, p.currentRecord);
        holdForKey(p);
    }),
              Session::kWaiting);
    EXPECT_EQ(s.readFile("QUIZ.DAT"), data);  // reading never writes
}

TEST(RecordBeyondEnd, InANewFileEveryRecordLiesBeyondTheEnd) {
    Session s;
    s.then([](Session& s) {
        EXPECT_TRUE(recordBeyondEnd(s.program(), 1));
        EXPECT_TRUE(recordBeyondEnd(s.program(), 2));
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        holdForKey(p);
    }),
              Session::kWaiting);
}

TEST(WriteRecord, ReadThenWriteGivesBackTheSameBytesAlsoBeyondTheEnd) {
    Session s;
    std::string any;
    // The 640 bytes run down from 255 to 0 and start over, so every byte value occurs, line ends
    // and zero bytes included. A read or write that translated or trimmed text would change them.
    for (int i = 0; i < 640; ++i) any += static_cast<char>(255 - i % 256);
    const std::string header = headerRecord(3);
    s.writeFile("QUIZ.DAT", header + any);
    s.then([&](Session& s) {
        const std::string f = s.readFile("QUIZ.DAT");
        ASSERT_EQ(f.size(), 5u * 640);
        EXPECT_EQ(recordAt(f, 1), header);
        EXPECT_EQ(recordAt(f, 2), any);
        EXPECT_EQ(recordAt(f, 3), std::string(640, '\0'));  // never written: left as zeros
        EXPECT_EQ(recordAt(f, 4), std::string(640, '\0'));
        EXPECT_EQ(recordAt(f, 5), std::string(640, '\0'));
        // Writing record 5 extends the file from 2 records to 5, but the gap costs no writes of
        // its own: records 3 and 4 read as zeros without appearing in the log.
        EXPECT_EQ(s.files().entries("write "),
                  (std::vector<std::string>{"write QUIZ.DAT 2", "write QUIZ.DAT 5"}));
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 2;
        readRecord(p, p.currentRecord);
        writeRecord(p, p.currentRecord);
        p.currentRecord = 5;
        readRecord(p, p.currentRecord);
        writeRecord(p, p.currentRecord);
        holdForKey(p);
    }),
              Session::kWaiting);
}

// The record number is a template argument because an action is a plain function that takes only
// the Program. Each number gives a separate function to put in the list.
template <std::int16_t kRecord>
void guardedReadAt(Program& p) {
    openQuizFile(p);
    p.currentRecord = kRecord;
    readRecordGuarded(p, p.currentRecord);
    p.console.clearScreen();  // never reached
    p.console.write("NOT ENDED");
    holdForKey(p);
}

TEST(ReadRecordGuarded, BelowOneClosesTheFileAndShowsTheMenuSilently) {
    for (Action action : {guardedReadAt<0>, guardedReadAt<-3>}) {
        Session s;
        s.writeFile("QUIZ.DAT", headerRecord(0));
        s.then([](Session& s) {
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
            EXPECT_FALSE(s.program().records.quizFileOpen());
            // The number is refused before the file is touched: the one read is the header's at
            // the opening. Nothing was written, so the close is not preceded by a sync.
            EXPECT_EQ(s.files().log,
                      (std::vector<std::string>{"resolve QUIZ.DAT", "open QUIZ.DAT", "size QUIZ.DAT",
                                                "read QUIZ.DAT 1", "close QUIZ.DAT"}));
        });
        EXPECT_EQ(s.run(action), Session::kWaiting);
        EXPECT_EQ(s.readFile("QUIZ.DAT"), headerRecord(0));
    }
}

TEST(ReadRecordGuarded, OneOrMoreReads) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(3) + questionRecord({"Q1"}, 'A', 1));
    s.then([](Session& s) { EXPECT_EQ(s.program().workingSet.line1, "Q1" + blanks(77)); });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 2;
        readRecordGuarded(p, p.currentRecord);
        holdForKey(p);
    }),
              Session::kWaiting);
}

// Both the routine and its record number are template arguments, so one body serves routines that
// share this signature and each pairing is still a plain function.
template <void (*kRoutine)(Program&, std::int16_t), std::int16_t kRecord>
void routineAt(Program& p) {
    openQuizFile(p);
    kRoutine(p, kRecord);
    holdForKey(p);
}

TEST(RecordRoutines, ARecordNumberBelowOneIsTheFatalBadRecordNumber) {
    for (Action action :
         {routineAt<readRecord, 0>, routineAt<writeRecord, 0>, routineAt<writeEndRecordWithoutCheckpoint, -1>,
          routineAt<writeRecordWithoutCheckpoint, 0>}) {
        Session s;
        s.writeFile("QUIZ.DAT", headerRecord(2) + endOfListRecord(2));
        s.key(kEnter);  // "Hit any key to return to system"
        EXPECT_EQ(s.run(action), exitCode(ProgramExit::Fatal));
        EXPECT_TRUE(
            s.program().console.lastReport.starts_with("Bad record number in module MARVENT  at address "))
            << s.program().console.lastReport;
        // The same log as after an opening and a close: the bad number causes no read, write or
        // sync of its own. For the write routines this means that the file keeps its bytes.
        EXPECT_EQ(s.files().log,
                  (std::vector<std::string>{"resolve QUIZ.DAT", "open QUIZ.DAT", "size QUIZ.DAT",
                                            "read QUIZ.DAT 1", "close QUIZ.DAT"}));
        EXPECT_FALSE(s.program().records.quizFileOpen());
    }
}

TEST(RecordRoutines, OpeningTheQuizFileTwiceIsFatal) {
    Session s;
    s.key(kEnter);
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        openQuizFile(p);
    }),
              exitCode(ProgramExit::Fatal));
    EXPECT_TRUE(s.program().console.lastReport.starts_with("File already open in "))
        << s.program().console.lastReport;
}

TEST(RecordRoutines, WithoutAnOpenFileTheRoutinesReportABadFileNumber) {
    Session s;
    s.key(kEnter);
    EXPECT_EQ(s.run(+[](Program& p) {
        // The record number is a valid one, so the report can only be about the file that was not
        // opened. The record routines do not open it themselves.
        p.currentRecord = 2;
        readRecord(p, p.currentRecord);
    }),
              exitCode(ProgramExit::Fatal));
    EXPECT_TRUE(s.program().console.lastReport.starts_with("Bad file name or number in "));
}

TEST(CloseAll, IsSafeAtAnyTimeAndKeepsWhatWasWritten) {
    Session s;
    s.then([](Session& s) {
        EXPECT_FALSE(s.program().records.quizFileOpen());
        EXPECT_EQ(s.readFile("QUIZ.DAT").substr(640, 2), "Q1");
        EXPECT_EQ(s.files().entries("close "), std::vector<std::string>{"close QUIZ.DAT"});
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        // The first call comes before any file is open and the last one after everything is
        // closed. Neither fails nor adds to the log, which holds a single close.
        p.records.closeAll();
        openQuizFile(p);
        p.workingSet.line1 = "Q1";
        p.currentRecord = 2;
        writeRecord(p, p.currentRecord);
        p.records.closeAll();
        p.records.closeAll();
        holdForKey(p);
    }),
              Session::kWaiting);
}

TEST(ReportFileLengthExceeded, ShowsTheQuestionCountPausesFourSecondsThenTheMenu) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(14));
    float shownAt = -1;
    std::string row10;
    // Only the first screen presented is kept, since shownAt is no longer negative afterwards.
    // Later screens, such as the menu, would otherwise overwrite both the row and the start time
    // of the pause.
    s.display.onPresent = [&](const Screen& screen) {
        if (shownAt < 0) {
            shownAt = s.clock.now;
            row10 = screen.rowText(10);
        }
    };
    s.then([&](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        EXPECT_NEAR(s.clock.now - shownAt, 4.0f, 0.3f);
        EXPECT_FALSE(s.program().records.quizFileOpen());
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        reportFileLengthExceeded(p);
    }),
              Session::kWaiting);
    // End record 14 is shown as 14 - 2 = 12 questions. With 11 blanks before it and 15 behind, the
    // 54 characters of the message fill the 80 columns of the row.
    EXPECT_EQ(row10, blanks(11) + "YOU HAVE EXCEEDED THE CURRENT QUIZ FILE LENGTH OF  12 " + blanks(15));
}

TEST(ReportFileLengthExceeded, F10IsLiveDuringThePause) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(14));
    float shownAt = -1;
    s.display.onPresent = [&](const Screen&) {
        if (shownAt < 0) shownAt = s.clock.now;
    };
    s.busy(kF10, 10);
    EXPECT_EQ(s.run(+[](Program& p) {
        armF10(p);
        openQuizFile(p);
        reportFileLengthExceeded(p);
    }),
              exitCode(ProgramExit::Normal));
    // The full pause would take about 4 seconds by itself, so a total under 2.5 proves that F10
    // ended it early.
    EXPECT_LT(s.clock.now - shownAt, 2.5f);  // cut short, then the one second of the program's end
    EXPECT_FALSE(s.program().records.quizFileOpen());
    EXPECT_EQ(s.files().entries("close "), std::vector<std::string>{"close QUIZ.DAT"});
}

// Durability: what a routine wrote is synced before the program next waits for the user.
TEST(Durability, WritesAreSyncedBeforeTheNextWaitAndReadsCostNoSync) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(2) + endOfListRecord(2));
    s.then([](Session& s) {
         // Two writes share one sync, made when the program comes to wait. A write is therefore
         // not on disk as soon as its routine returns; code that needs an order between writes
         // must sync between them.
         EXPECT_EQ(s.files().log, (std::vector<std::string>{
                                      "resolve QUIZ.DAT", "open QUIZ.DAT", "size QUIZ.DAT", "read QUIZ.DAT 1",
                                      "write QUIZ.DAT 2", "write QUIZ.DAT 3", "sync QUIZ.DAT"}));
         s.files().log.clear();
     })
        .key(kEnter)
        .then([](Session& s) { EXPECT_EQ(s.files().log, std::vector<std::string>{"read QUIZ.DAT 2"}); });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 2;
        writeRecord(p, p.currentRecord);
        p.currentRecord = 3;
        writeRecord(p, p.currentRecord);
        holdForKey(p);
        p.currentRecord = 2;
        readRecord(p, p.currentRecord);
        holdForKey(p);
    }),
              Session::kWaiting);
}

TEST(Durability, TheEndRecordIsOnDiskBeforeTheHeaderNamesIt) {
    Session s;
    s.writeFile("QUIZ.DAT", headerRecord(2) + endOfListRecord(2));
    s.then([](Session& s) {
        std::vector<std::string> log = s.files().log;
        log.erase(log.begin(), log.begin() + 4);  // resolve, open, size, read 1
        // The sync between the two writes keeps the order on disk. Without it a crash could leave
        // a header that names an end record not yet stored; with it the old header stays in force
        // until the new end record is there.
        EXPECT_EQ(log, (std::vector<std::string>{"write QUIZ.DAT 2", "sync QUIZ.DAT", "write QUIZ.DAT 1",
                                                 "sync QUIZ.DAT", "close QUIZ.DAT"}));
    });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.currentRecord = 2;
        finishQuizFile(p, p.currentRecord);
    }),
              Session::kWaiting);
}

// F10 is pending before the writes: the checkpointed routine lets it act after the first record, the
// forms without a checkpoint let a whole commit through first.
TEST(Checkpoints, ACommitWithoutCheckpointsIsNotSplitByATrap) {
    Session one;
    one.writeFile("QUIZ.DAT", headerRecord(2) + endOfListRecord(2));
    EXPECT_EQ(one.run(+[](Program& p) {
        armF10(p);
        openQuizFile(p);
        // The key is pushed only after the opening, so that it is still pending when the first
        // write is made.
        p.console.keys().push(kF10);
        p.currentRecord = 2;
        writeRecord(p, p.currentRecord);
        p.currentRecord = 3;
        writeRecord(p, p.currentRecord);
    }),
              exitCode(ProgramExit::Normal));
    // The checkpoint comes after the write: record 2 is in the file when the trap ends the
    // program, and record 3 is never begun.
    EXPECT_EQ(one.files().entries("write "), std::vector<std::string>{"write QUIZ.DAT 2"});

    Session all;
    all.writeFile("QUIZ.DAT", headerRecord(2) + endOfListRecord(2));
    EXPECT_EQ(all.run(+[](Program& p) {
        Program& r = p;
        armF10(p);
        openQuizFile(r);
        p.console.keys().push(kF10);
        r.workingSet.line1 = "Q1";
        r.currentRecord = 2;
        // From here to the header write no call lets the trap act, so the question, the end record
        // and the header that names it go in as one unit. F10 then takes effect at the explicit
        // checkpoint.
        writeRecordWithoutCheckpoint(r, r.currentRecord);
        r.workingSet.line1 = "0";
        r.currentRecord = 3;
        writeEndRecordWithoutCheckpoint(r, r.currentRecord);
        // The forms without a checkpoint leave the syncing to the caller. The end record must
        // reach the disk before the header points to it, as finishQuizFile arranges for itself.
        r.records.syncFiles();
        writeHeaderWithoutCheckpoint(r, r.currentRecord);
        p.console.checkpoint();
        p.console.write("NOT REACHED");
    }),
              exitCode(ProgramExit::Normal));
    EXPECT_EQ(all.files().entries("write "),
              (std::vector<std::string>{"write QUIZ.DAT 2", "write QUIZ.DAT 3", "write QUIZ.DAT 1"}));
    const std::string f = all.readFile("QUIZ.DAT");
    EXPECT_EQ(f.substr(79, 2), std::string("\x03\x00", 2));
    EXPECT_EQ(recordAt(f, 3).substr(0, 1), "0");
}

}  // namespace
}  // namespace marvent::test
