// Sessions of the random sort: the wait message, the order drawn, what moves and what stays, the scratch
// file, and the old file or the whole new one after every interruption.
#include "sort/shuffle_question_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "program/end_program.h"
#include "quizfile/record_layout.h"
#include "sort/shuffle_plan.h"
#include "tests/support/menu.h"
#include "tests/support/new_files.h"
#include "tests/support/session.h"
#include "tests/support/sort_fixture.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

TEST(ShuffleQuestionFile, TheWaitMessageIsShownBeforeAnyFileIsTouched) {
    Session s;
    const QuizFixture f(3);
    s.writeFile("QUIZ.DAT", f.bytes());
    std::vector<std::string> shown;  // row 10 at each present while the message stands, and the log
    s.display.onPresent = [&](const Screen& screen) {
        if (screen.rowText(10).find("PLEASE") == std::string::npos) return;
        for (int r = 1; r <= kRows; ++r)
            if (r != 10) {
                EXPECT_EQ(screen.rowText(r), std::string(80, ' ')) << r;
            }
        shown.push_back(screen.rowText(10));
        shown.push_back(std::to_string(s.files().entries("create Q.DAT").size()));
    };
    startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        EXPECT_TRUE(isPermutationOf(f, s.readFile("QUIZ.DAT")));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
    ASSERT_EQ(shown.size(), 2u);  // presented once, then nothing until the menu
    EXPECT_EQ(shown[0], std::string(25, ' ') + "PLEASE WAIT FOR PROCESSING" + std::string(29, ' '));
    EXPECT_EQ(shown[1], "0");
}

TEST(ShuffleQuestionFile, OneQuestionStaysAsItIs) {
    Session s;
    const QuizFixture f(1);
    s.writeFile("QUIZ.DAT", f.bytes());
    startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
        EXPECT_EQ(s.readFile("QUIZ.DAT"), f.bytes());
        EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
        EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
        EXPECT_TRUE(showsMainMenu(s)) << s.dump();
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(ShuffleQuestionFile, TwoQuestionsComeOutInBothOrders) {
    Session s;
    const QuizFixture f(2);
    s.writeFile("QUIZ.DAT", f.bytes());
    std::map<std::vector<int>, int> seen;
    s.start();
    for (int i = 0; i < 40; ++i) {
        choose(s, MenuItem::Sort).then([&](Session& s) {
            const std::string now = s.readFile("QUIZ.DAT");
            EXPECT_TRUE(isPermutationOf(f, now));
            ++seen[orderOf(now, 2)];
        });
    }
    EXPECT_EQ(s.run(), Session::kWaiting);
    ASSERT_EQ(seen.size(), 2u);  // one order in 40 sorts by chance: once in 2^39 runs
    EXPECT_EQ(seen.begin()->second + seen.rbegin()->second, 40);
}

TEST(ShuffleQuestionFile, SixOrdersOfThreeQuestionsComeOutEvenlyOverManySorts) {
    Session s;
    const QuizFixture f(3);
    s.writeFile("QUIZ.DAT", f.bytes());
    constexpr int kSorts = 600;
    std::map<std::vector<int>, int> seen;
    s.start();
    for (int i = 0; i < kSorts; ++i)
        choose(s, MenuItem::Sort).then([&](Session& s) { ++seen[orderOf(s.readFile("QUIZ.DAT"), 3)]; });
    EXPECT_EQ(s.run(), Session::kWaiting);
    ASSERT_EQ(seen.size(), 6u);
    double chiSquare = 0;
    const double expected = kSorts / 6.0;
    for (const auto& [order, n] : seen) chiSquare += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chiSquare, 40.0);  // 5 degrees of freedom: exceeded by chance about once in seven million runs
}

// Questions move whole (text, answer, reference, master number, student answer); header, end record and
// what follows it stay byte for byte; files of one stretch and of several.
TEST(ShuffleQuestionFile, LargeFilesKeepEveryQuestionOnceAndEverythingElseAsItWas) {
    for (int count : {1000, 2 * kStretchRecords + 7}) {
        Session s;
        const QuizFixture f(count);
        s.writeFile("QUIZ.DAT", f.bytes());
        ASSERT_EQ(chmod(s.file("QUIZ.DAT").c_str(), 0640), 0);
        startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
            const std::string now = s.readFile("QUIZ.DAT");
            EXPECT_TRUE(isPermutationOf(f, now)) << count;
            const std::vector<int> order = orderOf(now, count);
            int inPlace = 0;
            for (int n = 0; n < count; ++n) {
                const std::string record = recordAt(now, n + 2);
                // The master number belongs to the text it came with.
                EXPECT_EQ(record.substr(0, 79),
                          f.questions[static_cast<std::size_t>(order[n] - 1)].substr(0, 79));
                inPlace += order[n] == n + 1;
            }
            EXPECT_LT(inPlace, 10) << "hardly shuffled";
            EXPECT_EQ(fs::status(s.file("QUIZ.DAT")).permissions(), fs::perms(0640));
            EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
            EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
            // The working set holds the question now in the last question record, as after a copy back.
            const Program& r = s.program();
            EXPECT_EQ(r.currentRecord, count + 1);
            EXPECT_EQ(std::string(r.recordBuffer.data(), kRecordSize), recordAt(now, count + 1));
            EXPECT_EQ(r.workingSet.line1, recordAt(now, count + 1).substr(0, 79));
            EXPECT_FALSE(r.records.quizFileOpen());
            EXPECT_TRUE(showsMainMenu(s));
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

// The largest end record the format allows, in a file that holds only three questions before a long gap:
// the records of the gap read as zero bytes and are moved like any other, as the header says they count.
TEST(ShuffleQuestionFile, TheLastRecordNumberTheFormatAllowsIsSorted) {
    Session s;
    const std::string questions =
        questionRecord({"ONE"}, 'A', 1) + questionRecord({"TWO"}, 'B', 2) + questionRecord({"THREE"}, 'C', 3);
    const std::string header = headerRecord(32767);
    std::string file = header + questions;
    file.resize(32766u * kRecordSize, '\0');
    file += endOfListRecord(32767);
    s.writeFile("QUIZ.DAT", file);
    startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
        const std::string now = s.readFile("QUIZ.DAT");
        ASSERT_EQ(now.size(), file.size());
        EXPECT_EQ(recordAt(now, 1), header);
        EXPECT_EQ(recordAt(now, 32767), endOfListRecord(32767));
        std::string found;
        for (int n = 2; n <= 32766; ++n) {
            const std::string record = recordAt(now, n);
            if (record != std::string(kRecordSize, '\0')) found += record;
        }
        EXPECT_EQ(found.size(), questions.size());
        for (int q = 0; q < 3; ++q)
            EXPECT_NE(found.find(questions.substr(q * kRecordSize, kRecordSize)), std::string::npos);
        EXPECT_NE(now.substr(kRecordSize, questions.size()), questions) << "hardly shuffled";
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// A damaged header names a question or a record beyond the file: the questions up to the end record that
// the file holds are sorted, the end record stays in its place and the file keeps its length.
TEST(ShuffleQuestionFile, AHeaderNamingNoEndRecordSortsTheQuestionsBeforeTheFirstOne) {
    for (std::int16_t named : {4, 40, 32767}) {
        Session s;
        QuizFixture f(5);
        f.header.replace(79, 2, std::string{static_cast<char>(named & 0xFF), static_cast<char>(named >> 8)});
        s.writeFile("QUIZ.DAT", f.bytes());
        startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
            EXPECT_TRUE(isPermutationOf(f, s.readFile("QUIZ.DAT"))) << named;
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

TEST(ShuffleQuestionFile, AStaleScratchFileAndAStaleNewFileAreReplacedAndDeleted) {
    Session s;
    const QuizFixture f(5);
    s.writeFile("QUIZ.DAT", f.bytes());
    s.writeFile("Q.DAT", std::string(20 * kRecordSize, 'q'));  // longer than this sort needs
    s.writeFile("QUIZ.DAT.new", std::string(3 * kRecordSize, 'n'));
    startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
        EXPECT_TRUE(isPermutationOf(f, s.readFile("QUIZ.DAT")));
        EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
        EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
        EXPECT_EQ(s.files().entries("create Q.DAT").size(), 1u);
        EXPECT_EQ(s.files().entries("remove Q.DAT").size(), 1u);
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

TEST(ShuffleQuestionFile, AFileWithoutQuestionsOnlyHasQDatCreatedAndDeleted) {
    for (std::int16_t endRecord : {2, 1, 0, -4}) {
        Session s;
        const std::string file = headerRecord(endRecord, 2, "BOB") + endOfListRecord(2) + "xyz";
        s.writeFile("QUIZ.DAT", file);
        startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
            EXPECT_EQ(s.readFile("QUIZ.DAT"), file) << endRecord;
            EXPECT_EQ(s.files().entries("create Q.DAT").size(), 1u);
            EXPECT_EQ(s.files().entries("remove Q.DAT").size(), 1u);
            EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
            EXPECT_TRUE(s.files().entries("write ").empty()) << endRecord;
            EXPECT_TRUE(s.files().entries("create QUIZ.DAT.new").empty()) << endRecord;
            EXPECT_TRUE(showsMainMenu(s)) << s.dump();
        });
        EXPECT_EQ(s.run(), Session::kWaiting);
    }
}

// What a power loss could cut: QUIZ.DAT itself is never written; the new file is on disk before it takes
// the old one's name, and the name is on disk before the sort goes on. Q.DAT is never synced.
TEST(ShuffleQuestionFile, TheOldFileIsNeverWrittenAndTheNewOneIsSyncedBeforeItsRename) {
    Session s;
    const QuizFixture f(300);
    s.writeFile("QUIZ.DAT", f.bytes());
    startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
        const auto& log = s.files().log;
        EXPECT_TRUE(s.files().entries("write QUIZ.DAT ").empty());
        EXPECT_TRUE(s.files().entries("sync Q.DAT").empty());
        const auto rename = std::find(log.begin(), log.end(), "rename QUIZ.DAT.new QUIZ.DAT");
        ASSERT_NE(rename, log.end());
        const auto lastWrite = std::find_if(log.rbegin(), log.rend(), [](const std::string& e) {
            return e.starts_with("write QUIZ.DAT.new");
        });
        const auto sync = std::find(log.begin(), log.end(), "sync QUIZ.DAT.new");
        ASSERT_NE(sync, log.end());
        EXPECT_LT(lastWrite.base() - log.begin(), sync - log.begin());
        EXPECT_LT(sync, rename);
        EXPECT_EQ(*(rename + 1), "syncdir QUIZ.DAT");
        const auto removeScratch = std::find(log.begin(), log.end(), "remove Q.DAT");
        EXPECT_GT(removeScratch, rename);
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

// F10, SIGTERM and SIGHUP (the ends the platform requests for them) at every step of a sort: the end
// leaves the old file or the whole new one, and neither the scratch file nor an unfinished new file, both
// removed before the closing message is shown; early ends leave the old order, late ones the new.
TEST(ShuffleQuestionFile, AnEndAtAnyStepLeavesTheOldFileOrTheWholeSortedOneAndNoScratchFile) {
    const struct End {
        const char* what;
        bool key;  // F10 typed, or the end requested
        Action request;
        int status;
    } ends[] = {{"F10", true, nullptr, exitCode(ProgramExit::Normal)},
                {"SIGTERM", false, endOnTerminate, exitCode(ProgramExit::Terminated)},
                {"SIGHUP", false, endOnHangup, exitCode(ProgramExit::HungUp)}};
    const QuizFixture f(6);
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        int untouched = 0, sorted = 0;
        for (int step = 0; step < 200 && sorted < 3; ++step) {
            Session s;
            s.writeFile("QUIZ.DAT", f.bytes());
            std::vector<std::string> leftAtClosing;
            // The count of checkpoints starts once the wait message is shown.
            s.display.onPresent = [&](const Screen& screen) {
                if (screen.rowText(10).find("PLEASE WAIT") != std::string::npos)
                    s.program().console.traps().requestAttention();
                if (screen.rowText(10).find("JUST ENDED") != std::string::npos)
                    for (const char* name : {"Q.DAT", "QUIZ.DAT.new"})
                        if (fs::exists(s.file(name))) leftAtClosing.push_back(name);
            };
            startAndChoose(s, MenuItem::Sort);
            if (end.key)
                s.busy(kF10, step);
            else
                s.busy(end.request, step);
            EXPECT_EQ(s.run(), end.status) << step;
            const std::string now = s.readFile("QUIZ.DAT");
            ASSERT_TRUE(isPermutationOf(f, now)) << "the end after " << step << " checkpoints";
            EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT"))) << step;
            EXPECT_FALSE(fs::exists(s.file("Q.DAT"))) << step;
            EXPECT_TRUE(leftAtClosing.empty()) << step << ": " << leftAtClosing.front();
            if (s.files().entries("rename ").empty()) {
                EXPECT_EQ(now, f.bytes()) << step;
                ++untouched;
            } else {
                ++sorted;
            }
        }
        EXPECT_GT(untouched, 20);  // one for every step up to the rename
        EXPECT_EQ(sorted, 3);
    }
}

// A request to end (as the platform makes on SIGTERM) while the sort is under way.
TEST(ShuffleQuestionFile, AnEndRequestedDuringTheSortLeavesTheOldFile) {
    Session s;
    const QuizFixture f(50);
    s.writeFile("QUIZ.DAT", f.bytes());
    s.display.onPresent = [&](const Screen& screen) {
        if (screen.rowText(10).find("PLEASE WAIT") != std::string::npos)
            s.program().console.traps().requestAction(endProgram);
    };
    startAndChoose(s, MenuItem::Sort);
    EXPECT_EQ(s.run(), exitCode(ProgramExit::Normal));
    EXPECT_EQ(s.readFile("QUIZ.DAT"), f.bytes());
    EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
}

// A failure at every step of the sort: reported as one, QUIZ.DAT the old file until the new one has taken
// its name, and neither Q.DAT nor the new file left when the report is shown (unless Q.DAT is the file
// that cannot be removed).
TEST(ShuffleQuestionFile, FileFailuresAreReportedAndLeaveTheOldFileAndNoScratchFile) {
    struct Case {
        FileOp op;
        const char* name;
        int error;
        int record;
        const char* message;
        bool sorted = false;        // the new file was in place when the failure came
        bool scratchStays = false;  // Q.DAT is what cannot be removed
    } cases[] = {
        {FileOp::Create, "Q.DAT", EACCES, 0, "Permission denied"},
        {FileOp::Read, "QUIZ.DAT", EIO, 2, "Device I/O error"},
        {FileOp::Write, "Q.DAT", ENOSPC, 0, "Disk full"},
        {FileOp::Read, "Q.DAT", EIO, 0, "Device I/O error"},
        {FileOp::Create, "QUIZ.DAT.new", ENOSPC, 0, "Disk full"},
        {FileOp::Write, "QUIZ.DAT.new", ENOSPC, 1, "Disk full"},
        {FileOp::Write, "QUIZ.DAT.new", ENOSPC, 2, "Disk full"},  // the first run of questions
        {FileOp::Attributes, "QUIZ.DAT", EIO, 0, "Device I/O error"},
        {FileOp::SetAttributes, "QUIZ.DAT.new", EPERM, 0, "Permission denied"},
        {FileOp::Sync, "QUIZ.DAT.new", EIO, 0, "Device I/O error"},
        {FileOp::Rename, "QUIZ.DAT.new", EACCES, 0, "Permission denied"},
        {FileOp::SyncDirectory, "", EIO, 0, "Device I/O error", true},
        {FileOp::Remove, "Q.DAT", EACCES, 0, "Permission denied", true, true},
        {FileOp::Close, "QUIZ.DAT.new", EIO, 0, "Device I/O error", true},  // file 1 since the rename
    };
    const QuizFixture f(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + " at " + c.name + " " + std::to_string(static_cast<int>(c.op)));
        Session s;
        s.writeFile("QUIZ.DAT", f.bytes());
        s.files().fail(c.op, c.name, c.error, c.record);
        startAndChoose(s, MenuItem::Sort)
            .then([&](Session& s) {  // the report's key wait
                EXPECT_EQ(fs::exists(s.file("Q.DAT")), c.scratchStays);
                EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
            })
            .key(kEnter);
        EXPECT_EQ(s.run(), exitCode(ProgramExit::Fatal));
        EXPECT_TRUE(s.program().console.lastReport.starts_with(std::string(c.message) + " in "))
            << s.program().console.lastReport;
        const std::string now = s.readFile("QUIZ.DAT");
        if (c.sorted) {
            EXPECT_TRUE(isPermutationOf(f, now));
            EXPECT_TRUE(now != f.bytes()) << "not sorted";
        } else {
            EXPECT_TRUE(now == f.bytes()) << "QUIZ.DAT has changed";
        }
        EXPECT_EQ(fs::exists(s.file("Q.DAT")), c.scratchStays);
        EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
    }
}

}  // namespace
}  // namespace marvent::test
