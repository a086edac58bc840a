// Failures of the file system end the program with the report of their kind, exit status 1, and what
// was written before the failure stays in the file.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>

#include "console/fatal_error.h"
#include "quizfile/record_access.h"
#include "tests/session.h"

namespace marvent::test {
namespace {

// Records are numbered from 1, so record 5 starts at byte 2560. substr() throws if the file ends
// before that start, which is why the tests check the size first.
std::string recordOf(const std::string& file, int n) {
    return file.substr((n - 1) * 640, 640);
}
// An empty quiz: the header in record 1 and the end record in record 2, where the first question
// will go.
std::string initialFile() {
    return headerRecord(2) + endOfListRecord(2);
}

// Questions 1 to 3 into records 2 to 4, then the end record at 5 and the header.
void appendThreeQuestions(Program& p) {
    RecordAccess& r = p.records;
    r.openQuizFile();
    for (std::int16_t n = 2; n <= 4; ++n) {
        // The record number is one ahead of the question number because the header takes record 1.
        r.workingSet.line1 = "QUESTION " + std::to_string(n - 1);
        r.currentRecord = n;
        r.writeRecord();
    }
    // Has to be set before finishQuizFile(), which puts the end record at currentRecord and only
    // then rewrites the header in record 1.
    r.currentRecord = 5;
    r.finishQuizFile();
}

// Runs the action to its fatal report and the key after it; checks the report and the exit status.
void expectReport(Session& s, Action action, const std::string& message) {
    // Queued before the run because the report waits for a key before the program ends.
    s.key(kEnter);
    EXPECT_EQ(s.run(action), kExitFatal) << message;
    const std::string& report = s.program().console.lastReport;
    EXPECT_TRUE(report.starts_with(message + " in module MARVENT  at address ")) << report;
    const std::string screen = s.dump();
    EXPECT_NE(screen.find(message + " in module MARVENT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
    // The fatal path has to close the quiz file itself, as the action never gets to its end.
    EXPECT_FALSE(s.program().records.quizFileOpen());
}

TEST(QuizFileErrors, AFullDiskKeepsTheRecordsWrittenBeforeIt) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    // The write of record 3, which is question 2, fails; question 1 is already in record 2.
    s.files().fail(FileOp::Write, "QUIZ.DAT", ENOSPC, 3);
    expectReport(s, appendThreeQuestions, "Disk full");
    const std::string f = s.readFile("QUIZ.DAT");
    ASSERT_GE(f.size(), 2u * 640);
    // The header is still the old one, since finishQuizFile() was never reached.
    EXPECT_EQ(recordOf(f, 1), headerRecord(2));
    EXPECT_EQ(recordOf(f, 2).substr(0, 10), "QUESTION 1");
    // Record 2 was synced when the files were closed for the report.
    const auto& log = s.files().log;
    const auto failed = std::find(log.begin(), log.end(), "write QUIZ.DAT 3 failed");
    ASSERT_NE(failed, log.end());
    // After the failure the file is synced and closed, with no further write tried.
    EXPECT_EQ(std::vector<std::string>(failed + 1, log.end()),
              (std::vector<std::string>{"sync QUIZ.DAT", "close QUIZ.DAT"}));
}

TEST(QuizFileErrors, EachKindOfInjectedFailureHasItsReport) {
    struct Case {
        FileOp op;
        int error;
        // The record whose read or write fails; 0 for opening, syncing and closing, which concern
        // the whole file.
        int record;
        const char* message;
    } cases[] = {
        {FileOp::Open, EACCES, 0, "Permission denied"}, {FileOp::Write, EROFS, 2, "Permission denied"},
        {FileOp::Read, EIO, 1, "Device I/O error"},     {FileOp::Write, EIO, 1, "Device I/O error"},
        {FileOp::Open, EMFILE, 0, "Too many files"},    {FileOp::Sync, EIO, 0, "Device I/O error"},
        {FileOp::Sync, ENOSPC, 0, "Disk full"},         {FileOp::Close, EIO, 0, "Device I/O error"},
        {FileOp::Write, EDQUOT, 4, "Disk full"},
    };
    for (const Case& c : cases) {
        Session s;
        s.writeFile("QUIZ.DAT", initialFile());
        s.files().fail(c.op, "QUIZ.DAT", c.error, c.record);
        expectReport(s, appendThreeQuestions, c.message);
    }
}

TEST(QuizFileErrors, AFailedHeaderWriteLeavesTheEndRecordInPlace) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    // Record 1 is the header, the last record that finishQuizFile() writes. All three questions
    // and the new end record are in the file by then, so only the header is out of date.
    s.files().fail(FileOp::Write, "QUIZ.DAT", EIO, 1);
    expectReport(s, appendThreeQuestions, "Device I/O error");
    const std::string f = s.readFile("QUIZ.DAT");
    ASSERT_EQ(f.size(), 5u * 640);
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(recordOf(f, n).substr(0, 10), "QUESTION " + std::to_string(n - 1));
    EXPECT_EQ(recordOf(f, 5).substr(0, 1), "0");
    EXPECT_EQ(recordOf(f, 1), headerRecord(2));
}

TEST(QuizFileErrors, ASyncFailureBeforeAWaitIsReportedThere) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    s.files().fail(FileOp::Sync, "QUIZ.DAT", EIO);
    expectReport(
        s,
        +[](Program& p) {
            p.records.openQuizFile();
            p.records.currentRecord = 2;
            p.records.writeRecord();
            p.console.clearScreen();
            // writeRecord() does not sync by itself; the sync comes before the program waits for
            // the user, so the failure shows up here instead of after an answer.
            p.console.waitKey();
        },
        "Device I/O error");
    EXPECT_EQ(s.waits, 1);  // only the report's own key: the user was never asked for anything
}

TEST(QuizFileErrors, AFailureIsReportedOnceEvenWhenClosingFailsToo) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    // The write fails first and starts the report; the sync and close failures then hit the
    // closing done for that report and must not add or replace a message.
    s.files().fail(FileOp::Write, "QUIZ.DAT", ENOSPC, 3);
    s.files().fail(FileOp::Sync, "QUIZ.DAT", ENOSPC);
    s.files().fail(FileOp::Close, "QUIZ.DAT", EIO);
    expectReport(s, appendThreeQuestions, "Disk full");
    const std::string screen = s.dump();
    // The second search starts one character after the first hit, so it finds only a repeated
    // message.
    EXPECT_EQ(screen.find("Disk full", screen.find("Disk full") + 1), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Device I/O error"), std::string::npos) << screen;
}

TEST(QuizFileErrors, QuizFileAsADirectoryCannotBeOpened) {
    Session s;
    // Nothing is injected here: the real file system refuses to open a directory as the quiz file.
    std::filesystem::create_directory(s.file("QUIZ.DAT"));
    expectReport(s, appendThreeQuestions, "Path/File access error");
    EXPECT_TRUE(std::filesystem::is_directory(s.file("QUIZ.DAT")));
}

// File modes do not stop root: the session runs in a child process as "nobody" when the tests run as root.
TEST(QuizFileErrors, AReadOnlyQuizFileIsPermissionDeniedAndStaysAsItWas) {
    // Giving up root cannot be undone, so it happens in a child and the other tests keep their
    // rights.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            // The group has to change first, because after setuid() the process may no longer
            // change it.
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(10);
        }
        // The inner function lets the Session be destroyed before _exit(), which runs no
        // destructors. Each step returns its own number, as a failed expectation in the child
        // would not reach the parent's results.
        const int result = [] {
            Session s;
            s.writeFile("QUIZ.DAT", initialFile());
            if (chmod(s.file("QUIZ.DAT").c_str(), 0444) != 0) return 11;
            s.key(kEnter);
            if (s.run(appendThreeQuestions) != kExitFatal) return 12;
            if (!s.program().console.lastReport.starts_with("Permission denied in module MARVENT "))
                return 13;
            if (s.readFile("QUIZ.DAT") != initialFile()) return 14;
            return 0;
        }();
        _exit(result);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status below means something only if the child ended by itself and not by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace marvent::test
