// The files of the random sort: the scratch file Q.DAT, and a whole new QUIZ.DAT put in place of the old.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "console/fatal_error.h"
#include "program/end_program.h"
#include "program/record_routines.h"
#include "tests/support/new_files.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

const std::string kQ1 = questionRecord({"FIRST"}, 'A', 1, "R1", 'A');
const std::string kQ2 = questionRecord({"SECOND"}, 'B', 2, "R2", 'B');
const std::string kQ3 = questionRecord({"THIRD"}, 'C', 3, "R3", 'C');
const std::string kTail(100, 't');  // bytes behind the last whole record
std::string quizFile() {
    return headerRecord(5) + kQ1 + kQ2 + kQ3 + endOfListRecord(5) + kTail;
}

void hold(Program& p) {
    p.console.waitKey();
}

TEST(ScratchFile, AnOldQDatIsReplacedByAnEmptyOneItsRecordsMoveWholeAndItIsDeleted) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile());
    s.writeFile("Q.DAT", headerRecord(9) + kQ3 + kQ2);
    s.then([](Session& s) {
         EXPECT_EQ(std::string(s.program().recordBuffer.data(), 640), kQ3);
         const std::string q = s.readFile("Q.DAT");
         // Nothing of the old one: records before the one written are zeros.
         EXPECT_EQ(q, std::string(4 * 640, '\0') + kQ3);
         EXPECT_EQ(fs::status(s.file("Q.DAT")).permissions(), fs::perms(0600));
     })
        .key(kEnter)
        .then([](Session& s) {
            EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
            EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile());
        });
    EXPECT_EQ(s.run(+[](Program& p) {
        openQuizFile(p);
        p.records.openScratchFile();
        RecordBuffer scratch;
        scratch.fill('x');
        p.records.readScratchRun(2, scratch);
        EXPECT_EQ(bytesOf(scratch), std::string(640, '\0'));
        readRecord(p, 4);
        p.records.writeScratchRun(5, p.recordBuffer);
        scratch.fill('x');
        p.records.readScratchRun(5, scratch);
        EXPECT_EQ(bytesOf(scratch), kQ3);  // read back
        hold(p);
        p.records.deleteScratchFile();
        hold(p);
    }),
              Session::kWaiting);
}

// Records 2 and 4 change places in a new QUIZ.DAT; everything else is copied byte for byte.
void swapTwoAndFour(Program& p) {
    openQuizFile(p);
    p.records.startReplacement();
    p.records.copyToReplacement(1);
    readRecord(p, 2);
    encodeRecord(p.workingSet, p.recordBuffer);
    p.records.writeReplacementRun(4, p.recordBuffer);
    readRecord(p, 4);
    encodeRecord(p.workingSet, p.recordBuffer);
    p.records.writeReplacementRun(2, p.recordBuffer);
    hold(p);
    p.records.commitReplacement();
    readRecord(p, 2);  // from the new file
    hold(p);
    p.records.closeAndReturnToMenu();
}

TEST(Replacement, BuildsTheNewFileBesideTheOldAndRenamesItIntoPlace) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile());
    ASSERT_EQ(chmod(s.file("QUIZ.DAT").c_str(), 0640), 0);
    s.then([](Session& s) {
         EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile());
         EXPECT_TRUE(hasNewFile(s.file("QUIZ.DAT")));
     })
        .key(kEnter)
        .then([](Session& s) {
            EXPECT_EQ(s.readFile("QUIZ.DAT"), headerRecord(5) + kQ3 + kQ2 + kQ1 + endOfListRecord(5) + kTail);
            EXPECT_EQ(fs::status(s.file("QUIZ.DAT")).permissions(), fs::perms(0640));
            EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
            EXPECT_EQ(s.program().workingSet.line1.substr(0, 5), "THIRD");
            // The new file's data is on disk before its name replaces the old one's, and the name after.
            const auto& log = s.files().log;
            const auto rename = std::find(log.begin(), log.end(), "rename QUIZ.DAT.new QUIZ.DAT");
            ASSERT_NE(rename, log.end());
            ASSERT_GE(rename - log.begin(), 6);
            // The new file is not closed and opened again: it stays open, and locked, as file 1.
            EXPECT_EQ(
                std::vector<std::string>(rename - 6, rename + 3),
                (std::vector<std::string>{"write QUIZ.DAT.new 2", "sync QUIZ.DAT.new",  // at the wait
                                          "attributes QUIZ.DAT", "setattributes QUIZ.DAT.new",
                                          "attributes QUIZ.DAT.new",  // the owner and group it was given
                                          "sync QUIZ.DAT.new", "rename QUIZ.DAT.new QUIZ.DAT",
                                          "syncdir QUIZ.DAT", "read QUIZ.DAT.new 2"}));
        });
    EXPECT_EQ(s.run(swapTwoAndFour), Session::kWaiting);
}

TEST(Replacement, AnEndBeforeTheCommitLeavesTheOldFileAndNoLeftover) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile());
    s.then([](Session& s) { s.program().console.keys().push(kF10); }).key(kEnter);
    EXPECT_EQ(s.run(+[](Program& p) {
        p.console.traps().arm(TrapKey::F10, endProgram);
        p.console.traps().enable(TrapKey::F10);
        swapTwoAndFour(p);
    }),
              exitCode(ProgramExit::Normal));
    EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile());
    EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
}

TEST(Replacement, FailuresLeaveTheOldFileAndNoLeftover) {
    struct Case {
        FileOp op;
        const char* name;
        int error;
        int record;
        const char* message;
    } cases[] = {
        {FileOp::Write, "QUIZ.DAT.new", ENOSPC, 3, "Disk full"},  // while copying
        {FileOp::Create, "QUIZ.DAT.new", EACCES, 0, "Permission denied"},
        {FileOp::Sync, "QUIZ.DAT.new", EIO, 0, "Device I/O error"},
        {FileOp::Rename, "QUIZ.DAT.new", EACCES, 0, "Permission denied"},
    };
    for (const Case& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", quizFile());
        s.files().fail(c.op, c.name, c.error, c.record);
        s.key(kEnter).key(kEnter);
        EXPECT_EQ(s.run(swapTwoAndFour), exitCode(ProgramExit::Fatal)) << c.message;
        EXPECT_TRUE(s.program().console.lastReport.starts_with(std::string(c.message) + " in "))
            << s.program().console.lastReport;
        EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile()) << c.message;
        EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT"))) << c.message;
    }
}

// Runs of records for the sort: several records in one transfer, zeros beyond the end of QUIZ.DAT, a new
// file written in order from copied and new records, and a run past the last record number refused.
TEST(RecordRuns, MoveManyRecordsAtOnceAndCopyTheRestAsItStands) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile());
    s.writeFile("Q.DAT", "");
    s.then([](Session& s) {
         EXPECT_EQ(s.readFile("QUIZ.DAT"),
                   headerRecord(5) + kQ2 + kQ1 + kQ3 + std::string(640, '\0') + kTail);
         EXPECT_EQ(s.files().entries("write Q.DAT"), std::vector<std::string>{"write Q.DAT 3"});
         // One transfer for a run; a copy up to the end stops at the first read that finds nothing.
         EXPECT_EQ(s.files().entries("read QUIZ.DAT"),
                   (std::vector<std::string>{"read QUIZ.DAT 1", "read QUIZ.DAT 4", "read QUIZ.DAT 1",
                                             "read QUIZ.DAT 4", "read QUIZ.DAT 6", "read QUIZ.DAT 7"}));
     }).key(kEnter);
    EXPECT_EQ(s.run(+[](Program& p) {
        Program& r = p;
        openQuizFile(r);
        r.records.openScratchFile();
        std::string run(4 * 640, 'x');
        r.records.readRun(4, run);  // records 4 to 7: kQ3, the end record, the tail and zeros, zeros
        EXPECT_EQ(run, kQ3 + endOfListRecord(5) + kTail + std::string(540 + 640, '\0'));
        std::string two = kQ1 + kQ2;
        r.records.writeScratchRun(3, two);
        std::string back(2 * 640, 'x');
        r.records.readScratchRun(3, back);
        EXPECT_EQ(back, two);
        r.records.startReplacement();
        r.records.copyToReplacement(1, 1);
        const std::string swapped = kQ2 + kQ1;
        r.records.writeReplacementRun(2, swapped);
        r.records.copyToReplacement(4, 4);  // kQ3 stays at record 4
        r.records.copyToReplacement(6);     // the tail, partial as it is; the end record's place stays a gap
        r.records.commitReplacement();
        p.console.waitKey();
        r.records.deleteScratchFile();
        r.records.closeAndReturnToMenu();
    }),
              Session::kWaiting);
}

// Two records from record `First` of QUIZ.DAT, then a key wait.
template <std::int16_t First>
void readTwoFrom(Program& p) {
    openQuizFile(p);
    std::string run(2 * 640, 'x');
    p.records.readRun(First, run);
    EXPECT_EQ(run, std::string(2 * 640, '\0'));
    p.console.waitKey();
}

TEST(RecordRuns, ARunReachingPastRecord32767IsABadRecordNumber) {
    struct Case {
        Action action;
        int status;
    } cases[] = {{readTwoFrom<32766>, Session::kWaiting},
                 {readTwoFrom<32767>, exitCode(ProgramExit::Fatal)},
                 {readTwoFrom<0>, exitCode(ProgramExit::Fatal)}};
    for (const Case& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", quizFile());
        s.key(kEnter);
        EXPECT_EQ(s.run(c.action), c.status);
        if (c.status == exitCode(ProgramExit::Fatal)) {
            EXPECT_TRUE(s.program().console.lastReport.starts_with("Bad record number"));
        }
    }
}

}  // namespace
}  // namespace marvent::test
