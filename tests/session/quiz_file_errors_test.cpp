// Failures of the file system end the program with the report of their kind, exit status 1, and what
// was written before the failure stays in the file.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "entry/append_questions.h"
#include "program/record_routines.h"
#include "review/zero_grade_record.h"
#include "sort/shuffle_question_file.h"
#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

std::string initialFile() {
    return headerRecord(2) + endOfListRecord(2);
}

// Questions 1 to 3 into records 2 to 4, then the end record at 5 and the header.
void appendThreeQuestions(Program& p) {
    Program& r = p;
    openQuizFile(r);
    for (std::int16_t n = 2; n <= 4; ++n) {
        r.workingSet.line1 = "QUESTION " + std::to_string(n - 1);
        r.currentRecord = n;
        writeRecord(r, r.currentRecord);
    }
    r.currentRecord = 5;
    finishQuizFile(r, r.currentRecord);
}

// Runs the action to its fatal report and the key after it; checks the report and the exit status.
void expectReport(Session& s, Action action, const std::string& message) {
    s.key(kEnter);
    EXPECT_EQ(s.run(action), exitCode(ProgramExit::Fatal)) << message;
    const std::string& report = s.program().console.lastReport;
    EXPECT_TRUE(report.starts_with(message + " in module MARVENT  at address ")) << report;
    const std::string screen = s.dump();
    EXPECT_NE(screen.find(message + " in module MARVENT"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Hit any key to return to system"), std::string::npos) << screen;
    EXPECT_FALSE(s.program().records.quizFileOpen());
}

TEST(QuizFileErrors, AFullDiskKeepsTheRecordsWrittenBeforeIt) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    s.files().fail(FileOp::Write, "QUIZ.DAT", ENOSPC, 3);
    expectReport(s, appendThreeQuestions, "Disk full");
    const std::string f = s.readFile("QUIZ.DAT");
    ASSERT_GE(f.size(), 2u * 640);
    EXPECT_EQ(recordAt(f, 1), headerRecord(2));
    EXPECT_EQ(recordAt(f, 2).substr(0, 10), "QUESTION 1");
    // Record 2 was synced when the files were closed for the report.
    const auto& log = s.files().log;
    const auto failed = std::find(log.begin(), log.end(), "write QUIZ.DAT 3 failed");
    ASSERT_NE(failed, log.end());
    EXPECT_EQ(std::vector<std::string>(failed + 1, log.end()),
              (std::vector<std::string>{"sync QUIZ.DAT", "close QUIZ.DAT"}));
}

TEST(QuizFileErrors, EachKindOfInjectedFailureHasItsReport) {
    struct Case {
        FileOp op;
        int error;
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
    s.files().fail(FileOp::Write, "QUIZ.DAT", EIO, 1);
    expectReport(s, appendThreeQuestions, "Device I/O error");
    const std::string f = s.readFile("QUIZ.DAT");
    ASSERT_EQ(f.size(), 5u * 640);
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(recordAt(f, n).substr(0, 10), "QUESTION " + std::to_string(n - 1));
    EXPECT_EQ(recordAt(f, 5).substr(0, 1), "0");
    EXPECT_EQ(recordAt(f, 1), headerRecord(2));
}

TEST(QuizFileErrors, ASyncFailureBeforeAWaitIsReportedThere) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    s.files().fail(FileOp::Sync, "QUIZ.DAT", EIO);
    expectReport(
        s,
        +[](Program& p) {
            openQuizFile(p);
            p.currentRecord = 2;
            writeRecord(p, p.currentRecord);
            p.console.clearScreen();
            p.console.waitKey();
        },
        "Device I/O error");
    EXPECT_EQ(s.waits, 1);  // only the report's own key: the user was never asked for anything
}

TEST(QuizFileErrors, AFailureIsReportedOnceEvenWhenClosingFailsToo) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    s.files().fail(FileOp::Write, "QUIZ.DAT", ENOSPC, 3);
    s.files().fail(FileOp::Sync, "QUIZ.DAT", ENOSPC);
    s.files().fail(FileOp::Close, "QUIZ.DAT", EIO);
    expectReport(s, appendThreeQuestions, "Disk full");
    const std::string screen = s.dump();
    EXPECT_EQ(screen.find("Disk full", screen.find("Disk full") + 1), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Device I/O error"), std::string::npos) << screen;
}

TEST(QuizFileErrors, QuizFileAsADirectoryCannotBeOpened) {
    Session s;
    std::filesystem::create_directory(s.file("QUIZ.DAT"));
    expectReport(s, appendThreeQuestions, "Path/File access error");
    EXPECT_TRUE(std::filesystem::is_directory(s.file("QUIZ.DAT")));
}

// File modes do not stop root: `body` runs in a child process as "nobody" when the tests run as root, and
// gives 0 when all went as expected, another number to say what did not.
int asUnprivilegedUser(const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (!nobody || setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0) _exit(10);
        }
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -2;
    return WEXITSTATUS(status);
}

// Runs `action` to its fatal report as the unprivileged user: 0 when the report is `message`.
int reportAs(Session& s, Action action, const std::string& message) {
    s.key(kEnter);
    if (s.run(action) != exitCode(ProgramExit::Fatal)) return 12;
    if (!s.program().console.lastReport.starts_with(message + " in module MARVENT ")) return 13;
    return 0;
}

TEST(QuizFileErrors, AReadOnlyQuizFileIsPermissionDeniedAndStaysAsItWas) {
    EXPECT_EQ(asUnprivilegedUser([] {
                  Session s;
                  s.writeFile("QUIZ.DAT", initialFile());
                  if (chmod(s.file("QUIZ.DAT").c_str(), 0444) != 0) return 11;
                  if (int e = reportAs(s, appendThreeQuestions, "Permission denied")) return e;
                  return s.readFile("QUIZ.DAT") == initialFile() ? 0 : 14;
              }),
              0);
}

// The directory is open to all; the file belongs to root and is open to nobody else.
TEST(QuizFileErrors, AQuizFileOfAnotherUserWithNoAccessIsPermissionDenied) {
    Session s;
    s.writeFile("QUIZ.DAT", initialFile());
    ASSERT_EQ(chmod(s.file("QUIZ.DAT").c_str(), 0600), 0);
    ASSERT_EQ(chmod(s.dir().c_str(), 0777), 0);
    if (geteuid() != 0) GTEST_SKIP() << "needs root to own a file that the unprivileged user cannot use";
    for (Action action : {Action(appendQuestions), Action(zeroGradeRecord)}) {
        EXPECT_EQ(asUnprivilegedUser([&] { return reportAs(s, action, "Permission denied"); }), 0);
        EXPECT_EQ(s.readFile("QUIZ.DAT"), initialFile());
    }
}

TEST(QuizFileErrors, ADanglingSymbolicLinkIsAnAccessErrorAndItsTargetIsNotCreated) {
    Session s;
    ASSERT_EQ(symlink("GONE.DAT", s.file("QUIZ.DAT").c_str()), 0);
    expectReport(s, appendQuestions, "Path/File access error");
    EXPECT_FALSE(std::filesystem::exists(s.file("GONE.DAT")));
    EXPECT_TRUE(std::filesystem::is_symlink(s.file("QUIZ.DAT")));
}

// A real full disk: a small tmpfs, mounted in a mount namespace of a child process of its own (so that it
// goes away with the child). In the child, `session` runs on `file` there; its exit status and report
// and the file it leaves come back beside the mount point. Empty when no tmpfs can be mounted here.
struct OnFullDisk {
    bool mounted = false;
    std::string report;  // the exit status, a blank and the report
    std::string file;
    std::vector<std::string> names;  // what the directory holds afterwards
};
OnFullDisk runOnSmallDisk(const char* size, const std::string& file,
                          const std::function<void(Session&)>& script) {
    OnFullDisk result;
    Session outer;
    const std::filesystem::path disk = outer.dir() / "disk";
    std::filesystem::create_directory(disk);
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) != 0)
            _exit(77);
        {
            Session s(disk);
            s.writeFile("QUIZ.DAT", file);
            script(s);
            const int status = s.run();
            outer.writeFile("REPORT.TXT", std::to_string(status) + " " + s.program().console.lastReport);
            outer.writeFile("RESULT.DAT", s.readFile("QUIZ.DAT"));
            std::string names;
            for (const auto& e : std::filesystem::directory_iterator(disk))
                names += e.path().filename().string() + "\n";
            outer.writeFile("NAMES.TXT", names);
        }
        _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    result.mounted = true;
    result.report = outer.readFile("REPORT.TXT");
    result.file = outer.readFile("RESULT.DAT");
    std::string names = outer.readFile("NAMES.TXT");
    for (std::size_t from = 0, nl; (nl = names.find('\n', from)) != std::string::npos; from = nl + 1)
        result.names.push_back(names.substr(from, nl - from));
    std::sort(result.names.begin(), result.names.end());
    return result;
}

TEST(QuizFileErrors, ARealFullDiskEndsTheAppendWithTheQuestionsStoredBeforeItKept) {
    const OnFullDisk r = runOnSmallDisk("16k", initialFile(), [](Session& s) {
        s.start().key(kEnter);
        for (int q = 1; q <= 40; ++q) s.line("Q" + std::to_string(q)).type(std::string(7, '\r')).line("a");
    });
    if (!r.mounted) GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root and mount)";
    EXPECT_TRUE(r.report.starts_with("1 Disk full in module MARVENT ")) << r.report;
    // The header names the end record behind the last question stored; every one before it is whole.
    const std::string& f = r.file;
    ASSERT_GE(f.size(), 3u * 640);
    const int end = static_cast<unsigned char>(f[79]) | static_cast<unsigned char>(f[80]) << 8;
    ASSERT_GE(end, 3);
    EXPECT_LT(end, 42);  // the disk was full before the last question
    ASSERT_GE(f.size(), static_cast<std::size_t>(end) * 640);
    for (int q = 1; q <= end - 2; ++q)
        EXPECT_EQ(recordAt(f, q + 1),
                  questionRecord({"Q" + std::to_string(q)}, 'A', static_cast<std::int16_t>(q)))
            << q;
    EXPECT_EQ(recordAt(f, end).substr(0, 79), "0" + std::string(78, ' '));
}

// Forty questions fill 7 of the 16 pages; Q.DAT takes 7 more, and the new QUIZ.DAT does not fit beside.
TEST(QuizFileErrors, ARealFullDiskEndsTheSortWithTheFileAsItWas) {
    std::vector<TestQuestion> qs;
    for (int q = 1; q <= 40; ++q)
        qs.push_back({{"Q" + std::to_string(q)}, 'A', static_cast<std::int16_t>(q)});
    const std::string file = quizFile(qs);
    const OnFullDisk r =
        runOnSmallDisk("64k", file, [](Session& s) { startAndChoose(s, MenuItem::Sort).key(kEnter); });
    if (!r.mounted) GTEST_SKIP() << "a small tmpfs cannot be mounted here (needs root and mount)";
    EXPECT_TRUE(r.report.starts_with("1 Disk full in module MARVENT ")) << r.report;
    EXPECT_TRUE(r.file == file);
    // Q.DAT may stay (the next sort reuses it); no part of a new QUIZ.DAT does.
    EXPECT_EQ(std::count_if(r.names.begin(), r.names.end(),
                            [](const std::string& n) { return n.starts_with("QUIZ.DAT.new"); }),
              0);
}

// Q.DAT cannot be created in a directory that the unprivileged user may not write, though QUIZ.DAT there
// is open to all: the sort ends in the report with the file as it was.
TEST(QuizFileErrors, AScratchFileThatCannotBeCreatedEndsTheSortWithPermissionDenied) {
    Session s;
    const std::string file = headerRecord(4) + questionRecord({"Q1"}, 'A', 1) +
                             questionRecord({"Q2"}, 'B', 2) + endOfListRecord(4);
    s.writeFile("QUIZ.DAT", file);
    ASSERT_EQ(chmod(s.file("QUIZ.DAT").c_str(), 0666), 0);
    ASSERT_EQ(chmod(s.dir().c_str(), 0755), 0);
    if (geteuid() == 0) {
        EXPECT_EQ(asUnprivilegedUser([&] { return reportAs(s, shuffleQuestionFile, "Permission denied"); }),
                  0);
    } else {
        s.files().fail(FileOp::Create, "Q.DAT", EACCES);  // as the sort makes it: created anew
        expectReport(s, shuffleQuestionFile, "Permission denied");
    }
    EXPECT_TRUE(s.readFile("QUIZ.DAT") == file);
    EXPECT_FALSE(std::filesystem::exists(s.file("Q.DAT")));
}

}  // namespace
}  // namespace marvent::test
