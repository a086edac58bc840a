// The files of the random sort: the scratch file Q.DAT, and a whole new QUIZ.DAT put in place of the old.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "console/fatal_error.h"
#include "quizfile/record_access.h"
#include "shell/end_program.h"
#include "tests/session.h"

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
         const RecordAccess& r = s.program().records;
         EXPECT_EQ(std::string(r.scratchBuffer.data(), 640), kQ3);  // its own buffer, read back
         EXPECT_EQ(std::string(r.recordBuffer.data(), 640), kQ3);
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
        RecordAccess& r = p.records;
        r.openQuizFile();
        r.openScratchFile();
        r.scratchRecord = 2;
        r.readScratchRecord();
        EXPECT_EQ(r.workingSet.line1, std::string(79, '\0'));
        r.currentRecord = 4;
        r.readRecord();
        r.scratchRecord = 5;
        r.writeScratchRecord();
        r.scratchBuffer.fill('x');
        r.readScratchRecord();
        hold(p);
        r.deleteScratchFile();
        hold(p);
    }),
              Session::kWaiting);
}

// Records 2 and 4 change places in a new QUIZ.DAT; everything else is copied byte for byte.
void swapTwoAndFour(Program& p) {
    RecordAccess& r = p.records;
    r.openQuizFile();
    r.beginReplacement();
    r.currentRecord = 2;
    r.readRecord();
    r.currentRecord = 4;
    r.writeReplacementRecord();
    r.readRecord();
    r.currentRecord = 2;
    r.writeReplacementRecord();
    hold(p);
    r.commitReplacement();
    r.currentRecord = 2;
    r.readRecord();  // from the new file
    hold(p);
    r.closeAndReturnToMenu();
}

TEST(Replacement, BuildsTheNewFileBesideTheOldAndRenamesItIntoPlace) {
    Session s;
    s.writeFile("QUIZ.DAT", quizFile());
    ASSERT_EQ(chmod(s.file("QUIZ.DAT").c_str(), 0640), 0);
    s.then([](Session& s) {
         EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile());
         EXPECT_TRUE(fs::exists(s.file("QUIZ.DAT.new")));
     })
        .key(kEnter)
        .then([](Session& s) {
            EXPECT_EQ(s.readFile("QUIZ.DAT"), headerRecord(5) + kQ3 + kQ2 + kQ1 + endOfListRecord(5) + kTail);
            EXPECT_EQ(fs::status(s.file("QUIZ.DAT")).permissions(), fs::perms(0640));
            EXPECT_FALSE(fs::exists(s.file("QUIZ.DAT.new")));
            EXPECT_EQ(s.program().records.workingSet.line1.substr(0, 5), "THIRD");
            // The new file's data is on disk before its name replaces the old one's, and the name after.
            const auto& log = s.files().log;
            const auto rename = std::find(log.begin(), log.end(), "rename QUIZ.DAT.new QUIZ.DAT");
            ASSERT_NE(rename, log.end());
            ASSERT_GE(rename - log.begin(), 5);
            // The new file is not closed and opened again: it stays open, and locked, as file 1.
            EXPECT_EQ(std::vector<std::string>(rename - 5, rename + 3),
                      (std::vector<std::string>{"write QUIZ.DAT.new 2", "sync QUIZ.DAT.new",  // at the wait
                                                "attributes QUIZ.DAT", "setattributes QUIZ.DAT.new",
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
              kExitNormal);
    EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile());
    EXPECT_FALSE(fs::exists(s.file("QUIZ.DAT.new")));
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
        EXPECT_EQ(s.run(swapTwoAndFour), kExitFatal) << c.message;
        EXPECT_TRUE(s.program().console.lastReport.starts_with(std::string(c.message) + " in "))
            << s.program().console.lastReport;
        EXPECT_EQ(s.readFile("QUIZ.DAT"), quizFile()) << c.message;
        EXPECT_FALSE(fs::exists(s.file("QUIZ.DAT.new"))) << c.message;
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
        RecordAccess& r = p.records;
        r.openQuizFile();
        r.openScratchFile();
        std::string run(4 * 640, 'x');
        r.readRecords(4, run);  // records 4 to 7: kQ3, the end record, the tail and zeros, zeros
        EXPECT_EQ(run, kQ3 + endOfListRecord(5) + kTail + std::string(540 + 640, '\0'));
        std::string two = kQ1 + kQ2;
        r.writeScratchRecords(3, two);
        std::string back(2 * 640, 'x');
        r.readScratchRecords(3, back);
        EXPECT_EQ(back, two);
        r.startReplacement();
        r.copyToReplacement(1, 1);
        const std::string swapped = kQ2 + kQ1;
        r.writeReplacementRecords(2, swapped);
        r.copyToReplacement(4, 4);  // kQ3 stays at record 4
        r.copyToReplacement(6);     // the tail, partial as it is; the end record's place stays a gap
        r.commitReplacement();
        p.console.waitKey();
        r.deleteScratchFile();
        r.closeAndReturnToMenu();
    }),
              Session::kWaiting);
}

// Two records from record `First` of QUIZ.DAT, then a key wait.
template <std::int16_t First>
void readTwoFrom(Program& p) {
    p.records.openQuizFile();
    std::string run(2 * 640, 'x');
    p.records.readRecords(First, run);
    EXPECT_EQ(run, std::string(2 * 640, '\0'));
    p.console.waitKey();
}

TEST(RecordRuns, ARunReachingPastRecord32767IsABadRecordNumber) {
    struct Case {
        Action action;
        int status;
    } cases[] = {{readTwoFrom<32766>, Session::kWaiting},
                 {readTwoFrom<32767>, kExitFatal},
                 {readTwoFrom<0>, kExitFatal}};
    for (const Case& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", quizFile());
        s.key(kEnter);
        EXPECT_EQ(s.run(c.action), c.status);
        if (c.status == kExitFatal) {
            EXPECT_TRUE(s.program().console.lastReport.starts_with("Bad record number"));
        }
    }
}

}  // namespace
}  // namespace marvent::test
