// Two programs on one QUIZ.DAT: the one that has it open holds it; the other is refused before it writes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/fatal_error.h"
#include "program/record_routines.h"
#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

std::string twoQuestions() {
    return quizFile({{{"FIRST"}, 'A', 1}, {{"SECOND"}, 'B', 2}});
}

using Check = std::function<void(Session&)>;

// The other program: a session on the same directory in a child process. `script` scripts and runs it,
// with the check `hold` where it has the file open: there the child tells the parent and waits until it
// is let go. The session is to run out of script in the end.
class OtherProgram {
  public:
    OtherProgram(const fs::path& dir, const std::function<int(Session&, const Check& hold)>& script) {
        if (pipe(ready_) != 0 || pipe(go_) != 0) throw std::runtime_error("pipe failed");
        pid_ = fork();
        if (pid_ < 0) throw std::runtime_error("fork failed");
        if (pid_ == 0) {
            close(ready_[0]);
            close(go_[1]);
            int status = 0;
            {
                Session s(dir);
                status = script(s, [this](Session&) {
                    char b = 'h';
                    if (write(ready_[1], &b, 1) != 1 || read(go_[0], &b, 1) != 1) _exit(20);
                });
            }
            _exit(status == Session::kWaiting ? 0 : 30 + status);
        }
        close(ready_[1]);
        close(go_[0]);
    }
    ~OtherProgram() {
        if (pid_ > 0) finish();
    }

    // Waits until the other program holds the file.
    bool holding() {
        char b = 0;
        return read(ready_[0], &b, 1) == 1;
    }
    // Lets it go on to the end of its script; 0 when it ended as expected.
    int finish() {
        char b = 'g';
        if (write(go_[1], &b, 1) != 1) {
        }  // a child that has ended already reads nothing
        close(go_[1]);
        close(ready_[0]);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
    }

  private:
    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int go_[2] = {-1, -1};
};

// The menu item `item` run to its report, and the key that ends it.
int runMenuItem(Session& s, MenuItem item) {
    startAndChoose(s, item).key(kEnter);
    return s.run();
}

TEST(TwoPrograms, WhileOneAppendsEveryActionOfTheOtherIsRefusedBeforeItWrites) {
    Session first;
    first.writeFile("QUIZ.DAT", twoQuestions());
    OtherProgram other(first.dir(), [](Session& s, const Check& hold) {
        s.start().key(kEnter).then(hold);  // the entry screen of question 3, QUIZ.DAT open
        s.line("THIRD").line("").line("").line("").line("").line("").line("").line("").line("c").line("");
        return s.run();
    });
    ASSERT_TRUE(other.holding());
    for (MenuItem item :
         {MenuItem::Append, MenuItem::Review, MenuItem::ZeroGrades, MenuItem::Print, MenuItem::Sort}) {
        Session second(first.dir());
        EXPECT_EQ(runMenuItem(second, item), exitCode(ProgramExit::Fatal)) << static_cast<int>(item);
        EXPECT_TRUE(second.program().console.lastReport.starts_with("Permission denied in module MARVENT "))
            << static_cast<int>(item) << ": " << second.program().console.lastReport;
        EXPECT_NE(second.dump().find("Permission denied in module MARVENT"), std::string::npos)
            << static_cast<int>(item);
        EXPECT_EQ(first.readFile("QUIZ.DAT"), twoQuestions()) << static_cast<int>(item);
        EXPECT_TRUE(second.files().entries("write ").empty()) << static_cast<int>(item);
        EXPECT_TRUE(second.files().entries("create ").empty()) << static_cast<int>(item);
        EXPECT_FALSE(fs::exists(first.file("Q.DAT"))) << static_cast<int>(item);
    }
    EXPECT_EQ(other.finish(), 0);
    // The first program's question is in, and with it gone the file is free again.
    const std::string after = first.readFile("QUIZ.DAT");
    ASSERT_EQ(after.size(), 5u * 640);
    EXPECT_EQ(after.substr(3 * 640, 640), questionRecord({"THIRD"}, 'C', 3));
    first.start().key(kEnter).then(
        [](Session& s) { EXPECT_EQ(s.text(1, 31, 18), "QUESTION NUMBER  4") << s.dump(); });
    EXPECT_EQ(first.run(), Session::kWaiting);
}

// A new QUIZ.DAT renamed into place is locked already, and stays so: no program slips in after the rename.
TEST(TwoPrograms, AReplacementIsLockedWhenItTakesThePlaceOfTheFile) {
    Session first;
    first.writeFile("QUIZ.DAT", twoQuestions());
    OtherProgram other(first.dir(), [](Session& s, const Check& hold) {
        s.then(hold).key(kEnter);
        return s.run(+[](Program& p) {
            openQuizFile(p);
            p.records.startReplacement();
            p.records.copyToReplacement(1);
            p.workingSet.line1 = "REPLACED";
            encodeRecord(p.workingSet, p.recordBuffer);
            p.records.writeReplacementRun(2, p.recordBuffer);
            p.records.commitReplacement();
            p.console.waitKey();
            p.records.closeAndReturnToMenu();
        });
    });
    ASSERT_TRUE(other.holding());
    const std::string replaced = first.readFile("QUIZ.DAT");
    EXPECT_EQ(replaced.substr(640, 8), "REPLACED");
    Session second(first.dir());
    EXPECT_EQ(runMenuItem(second, MenuItem::Append), exitCode(ProgramExit::Fatal));
    EXPECT_TRUE(second.program().console.lastReport.starts_with("Permission denied in module MARVENT "))
        << second.program().console.lastReport;
    EXPECT_EQ(first.readFile("QUIZ.DAT"), replaced);
    EXPECT_EQ(other.finish(), 0);
}

}  // namespace
}  // namespace marvent::test
