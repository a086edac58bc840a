// The random sort among links: a Q.DAT that is another name for a file (a hard or symbolic link to
// QUIZ.DAT, to an unrelated file, a dangling or looping link), and a QUIZ.DAT that is a symbolic link to
// the real file elsewhere. After each the file that holds the questions has every question exactly once,
// no other file has changed, and no scratch or new file is left anywhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "tests/support/new_files.h"
#include "tests/support/session.h"
#include "tests/support/sort_fixture.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

// Everything under `root`: each file's bytes, each link's target, each directory, by relative path.
// Links are not followed.
void snapshotInto(const fs::path& root, const fs::path& dir, std::map<std::string, std::string>& tree) {
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(root).string();
        const fs::file_status st = fs::symlink_status(e.path());
        if (fs::is_symlink(st)) {
            tree[name] = "link to " + fs::read_symlink(e.path()).string();
        } else if (fs::is_directory(st)) {
            tree[name] = "directory";
            snapshotInto(root, e.path(), tree);
        } else {
            tree[name] = "file " + Session::readBytes(e.path());
        }
    }
}

std::map<std::string, std::string> snapshot(const fs::path& root) {
    std::map<std::string, std::string> tree;
    snapshotInto(root, root, tree);
    return tree;
}

// How many of the fixture's questions a file holds, for a failure message.
std::string questionsIn(const QuizFixture& f, const std::string& file) {
    std::set<std::string> found;
    for (std::size_t n = 0; n < f.questions.size(); ++n)
        found.insert(recordAt(file, static_cast<int>(n + 2)));
    std::size_t kept = 0;
    for (const std::string& q : f.questions) kept += found.contains(q);
    return std::to_string(kept) + " of " + std::to_string(f.questions.size()) + " questions kept";
}

void hardLink(Session& s, const std::string& target, const std::string& name) {
    ASSERT_EQ(link(s.file(target).c_str(), s.file(name).c_str()), 0) << name;
}

void symbolicLink(const std::string& target, Session& s, const std::string& name) {
    ASSERT_EQ(symlink(target.c_str(), s.file(name).c_str()), 0) << name;
}

const std::string kUnrelated(150, 'u');  // a file of the user's that has nothing to do with the program

struct LinkCase {
    const char* what;
    // Lays out the directory around the question file `f`.
    std::function<void(Session&, const std::string& quiz)> layOut;
    const char* sorted;  // the file that holds the questions, relative to the working directory
    bool refused;        // the sort ends in the usual report, and nothing changes
};

const LinkCase kLinkCases[] = {
    {"Q.DAT a hard link to QUIZ.DAT",
     [](Session& s, const std::string& quiz) {
         s.writeFile("QUIZ.DAT", quiz);
         hardLink(s, "QUIZ.DAT", "Q.DAT");
     },
     "QUIZ.DAT", false},
    {"Q.DAT a symbolic link to QUIZ.DAT",
     [](Session& s, const std::string& quiz) {
         s.writeFile("QUIZ.DAT", quiz);
         symbolicLink("QUIZ.DAT", s, "Q.DAT");
     },
     "QUIZ.DAT", false},
    {"Q.DAT a hard link to an unrelated file",
     [](Session& s, const std::string& quiz) {
         s.writeFile("QUIZ.DAT", quiz);
         s.writeFile("notes.txt", kUnrelated);
         hardLink(s, "notes.txt", "Q.DAT");
     },
     "QUIZ.DAT", false},
    {"Q.DAT a symbolic link to an unrelated file",
     [](Session& s, const std::string& quiz) {
         s.writeFile("QUIZ.DAT", quiz);
         fs::create_directory(s.file("home"));
         s.writeFile("home/notes.txt", kUnrelated);
         symbolicLink(s.file("home/notes.txt").string(), s, "Q.DAT");
     },
     "QUIZ.DAT", false},
    {"Q.DAT a dangling symbolic link",
     [](Session& s, const std::string& quiz) {
         s.writeFile("QUIZ.DAT", quiz);
         symbolicLink("missing.txt", s, "Q.DAT");  // must not be created
     },
     "QUIZ.DAT", false},
    {"Q.DAT a symbolic link to itself",
     [](Session& s, const std::string& quiz) {
         s.writeFile("QUIZ.DAT", quiz);
         symbolicLink("Q.DAT", s, "Q.DAT");
     },
     "QUIZ.DAT", false},
    {"QUIZ.DAT a symbolic link to the real file in another directory",
     [](Session& s, const std::string& quiz) {
         fs::create_directory(s.file("bank"));
         s.writeFile("bank/physics.dat", quiz);
         symbolicLink("bank/physics.dat", s, "QUIZ.DAT");
     },
     "bank/physics.dat", false},
    {"QUIZ.DAT an absolute symbolic link",
     [](Session& s, const std::string& quiz) {
         fs::create_directory(s.file("bank"));
         s.writeFile("bank/QUIZ.DAT", quiz);
         symbolicLink(s.file("bank/QUIZ.DAT").string(), s, "QUIZ.DAT");
     },
     "bank/QUIZ.DAT", false},
    {"QUIZ.DAT a link to a link that is relative to its own directory",
     [](Session& s, const std::string& quiz) {
         fs::create_directory(s.file("bank"));
         s.writeFile("bank/physics.dat", quiz);
         symbolicLink("physics.dat", s, "bank/current");
         symbolicLink("bank/current", s, "QUIZ.DAT");
     },
     "bank/physics.dat", false},
    {"QUIZ.DAT a symbolic link and Q.DAT a link to its target",
     [](Session& s, const std::string& quiz) {
         fs::create_directory(s.file("bank"));
         s.writeFile("bank/physics.dat", quiz);
         symbolicLink("bank/physics.dat", s, "QUIZ.DAT");
         hardLink(s, "bank/physics.dat", "Q.DAT");
     },
     "bank/physics.dat", false},
    {"QUIZ.DAT a dangling symbolic link",
     [](Session& s, const std::string&) { symbolicLink("bank/missing.dat", s, "QUIZ.DAT"); }, "", true},
    {"QUIZ.DAT a symbolic link to itself",
     [](Session& s, const std::string&) { symbolicLink("QUIZ.DAT", s, "QUIZ.DAT"); }, "", true},
};

TEST(ShuffleLinks, NoLinkLosesAQuestionOrChangesAnotherFile) {
    const QuizFixture f(5000);  // three stretches of Q.DAT: its writes run ahead of the reads
    for (const LinkCase& c : kLinkCases) {
        SCOPED_TRACE(c.what);
        Session s;
        c.layOut(s, f.bytes());
        const auto before = snapshot(s.dir());
        // The session stops at the next key wait: the main menu, or the report's "Hit any key".
        startAndChoose(s, MenuItem::Sort);
        EXPECT_EQ(s.run(), Session::kWaiting);
        const auto after = snapshot(s.dir());
        auto expected = before;
        const std::string& report = s.program().console.lastReport;
        if (c.refused) {
            EXPECT_TRUE(report.starts_with("Path/File access error")) << report;
        } else {
            EXPECT_EQ(report, "");
            EXPECT_EQ(s.text(6, 24, 29), " APPEND QUESTIONS AND ANSWERS") << s.dump();
            const std::string now = s.readFile(c.sorted);
            EXPECT_TRUE(isPermutationOf(f, now)) << questionsIn(f, now);
            EXPECT_TRUE(now != f.bytes()) << "not sorted";
            // Whatever bore the scratch file's name is gone; the file it named, if any, is as it was.
            expected.erase("Q.DAT");
            expected[c.sorted] = "file " + now;
        }
        EXPECT_EQ(after.size(), expected.size());
        for (const auto& [name, was] : expected) {
            const auto now = after.find(name);
            if (now == after.end())
                ADD_FAILURE() << name << " is gone";
            else if (now->second != was)
                ADD_FAILURE() << name << " has changed (" << now->second.size() - 5 << " bytes now)";
        }
        for (const auto& [name, is] : after)
            if (!expected.contains(name)) ADD_FAILURE() << name << " is left behind";
    }
}

// Through a linked QUIZ.DAT the new file stands beside the real file and is named after it; that is the
// directory synced, and where nothing is left after a failure.
TEST(ShuffleLinks, TheNewFileOfALinkedQuizFileStandsBesideTheRealFile) {
    const QuizFixture f(300);
    for (bool fails : {false, true}) {
        Session s;
        fs::create_directory(s.file("bank"));
        s.writeFile("bank/physics.dat", f.bytes());
        symbolicLink("bank/physics.dat", s, "QUIZ.DAT");
        if (fails) s.files().fail(FileOp::Rename, "bank/physics.dat.new", EACCES);
        startAndChoose(s, MenuItem::Sort);
        EXPECT_EQ(s.run(), Session::kWaiting);
        const auto& log = s.files().log;
        EXPECT_EQ(log.front(), "resolve QUIZ.DAT");
        EXPECT_EQ(s.files().entries("open ").front(), "open bank/physics.dat");
        EXPECT_EQ(s.files().entries("create ").back(), "create bank/physics.dat.new");
        EXPECT_EQ(fs::read_symlink(s.file("QUIZ.DAT")), "bank/physics.dat");
        EXPECT_FALSE(hasNewFile(s.file("bank/physics.dat")));
        EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
        EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
        const std::string now = s.readFile("bank/physics.dat");
        if (fails) {
            EXPECT_TRUE(s.program().console.lastReport.starts_with("Permission denied"));
            EXPECT_TRUE(now == f.bytes()) << "the real file has changed";
        } else {
            EXPECT_TRUE(isPermutationOf(f, now));
            const auto rename =
                std::find(log.begin(), log.end(), "rename bank/physics.dat.new bank/physics.dat");
            ASSERT_NE(rename, log.end());
            EXPECT_EQ(*(rename + 1), "syncdir bank/physics.dat");
        }
    }
}

TEST(ShuffleLinks, ThirtyTwoThousandQuestionsThroughAHardLinkedScratchFile) {
    const QuizFixture f(32000);
    Session s;
    s.writeFile("QUIZ.DAT", f.bytes());
    hardLink(s, "QUIZ.DAT", "Q.DAT");
    startAndChoose(s, MenuItem::Sort).then([&](Session& s) {
        const std::string now = s.readFile("QUIZ.DAT");
        EXPECT_TRUE(isPermutationOf(f, now)) << questionsIn(f, now);
        EXPECT_TRUE(now != f.bytes()) << "not sorted";
        EXPECT_FALSE(fs::exists(s.file("Q.DAT")));
        EXPECT_FALSE(hasNewFile(s.file("QUIZ.DAT")));
    });
    EXPECT_EQ(s.run(), Session::kWaiting);
}

}  // namespace
}  // namespace marvent::test
