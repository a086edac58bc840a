// marvent export: the product on standard output or in a file written whole, the faults of questions
// without choices, and the options of CSV.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/commands/quiz_values.h"
#include "tests/support/command_dir.h"
#include "tests/support/new_files.h"

namespace marvent::test {
namespace {

// Question 1 has choices and a fitting answer, question 2 has no choices, and question 3 answers E
// with choices A to B. The tests below use this quiz for those two faults, and also through JSON,
// which takes all three, where the quiz itself must not make the run fail.
std::string twoGoodOneBad() {
    return fileOf({questionOf({"Good?", "A. yes", "B. no"}), questionOf({"No choices"}),
                   questionOf({"Answer out of range?", "A. yes", "B. no"}, 'E')});
}

TEST(ExportCommand, StandardOutputOrAFileWrittenWhole) {
    CommandDir d;
    d.write("QUIZ.DAT", fileOf({questionOf({"Q?", "A. a", "B. b"}, 'B')}));
    const CommandResult out = d.run({"export", "aiken"});
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.out, "Q?\nA. a\nB. b\nANSWER: B\n");
    EXPECT_EQ(out.err, "");

    d.write("quiz.txt", "old contents");
    // The mode is set by hand so that the check below can tell whether the replaced file kept its
    // own permissions instead of getting those of a newly made file.
    chmod((d.path / "quiz.txt").c_str(), 0640);
    const CommandResult file = d.run({"export", "aiken", "-o", "quiz.txt"});
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.out, "");
    EXPECT_EQ(d.read("quiz.txt"), out.out);
    // The word struct is needed here: the function stat hides the type of the same name.
    struct stat st {};
    ASSERT_EQ(stat((d.path / "quiz.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_FALSE(hasNewFile(d.path / "quiz.txt"));
}

TEST(ExportCommand, QuestionsWithoutChoicesAreErrorsUnlessSkipped) {
    CommandDir d;
    d.write("QUIZ.DAT", twoGoodOneBad());
    // One run must tell both faults, and out.gift must not appear even though question 1 could be
    // exported.
    CommandResult r = d.run({"export", "gift", "-o", "out.gift"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(
        r.err,
        "marvent: QUIZ.DAT: question 2: its choices are not recognised: each choice begins a line with its "
        "letter, as \"A. \", \"B) \" or \"(C) \", from A on\n"
        "marvent: QUIZ.DAT: question 3: its answer \"E\" names none of its choices A to B\n"
        "marvent: nothing exported; --skip-bad exports the other questions\n");
    EXPECT_FALSE(d.exists("out.gift"));

    r = d.run({"export", "moodle-xml", "--skip-bad"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("marvent: QUIZ.DAT: warning: skipped question 2: its choices are not recognised"),
              std::string::npos);
    EXPECT_NE(r.out.find("<text>Q1</text>"), std::string::npos);
    EXPECT_EQ(r.out.find("<text>Q2</text>"), std::string::npos);

    // The lossless layouts carry every question.
    r = d.run({"export", "json"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    r = d.run({"export", "csv", "--layout", "choices"});
    // The quiz that JSON just took is refused here, so what CSV accepts depends on its layout.
    EXPECT_EQ(r.status, 1);
}

TEST(ExportCommand, MissingFileAndBadOptions) {
    CommandDir d;
    CommandResult r = d.run({"export", "json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "marvent: QUIZ.DAT: no such file\n");
    r = d.run({"export", "json", "-f", "OTHER.DAT"});
    EXPECT_EQ(r.err, "marvent: OTHER.DAT: no such file\n");

    d.write("QUIZ.DAT", "");  // a 0-byte file holds no questions
    r = d.run({"export", "csv", "--separator", ";"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(
        r.out,
        "number;master;reference;answer;student_answer;line1;line2;line3;line4;line5;line6;line7;line8\r\n");
    // Status 2 stands for a command line that does not hold together, against 1 for a fault of the
    // file: an option of CSV given to another format, a separator not accepted, an unknown format,
    // no format.
    EXPECT_EQ(d.run({"export", "gift", "--layout", "choices"}).status, 2);
    EXPECT_EQ(d.run({"export", "json", "--separator", ";"}).status, 2);
    EXPECT_EQ(d.run({"export", "csv", "--separator", "|"}).status, 2);
    EXPECT_EQ(d.run({"export", "xls"}).status, 2);
    EXPECT_EQ(d.run({"export"}).status, 2);
    r = d.run({"export", "--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("--skip-bad"), std::string::npos);
}

TEST(ExportCommand, ReadsUnderASharedLock) {
    CommandDir d;
    d.write("QUIZ.DAT", twoGoodOneBad());
    std::unique_ptr<File> reader, writer;
    ASSERT_EQ(d.files->openExisting("QUIZ.DAT", LockKind::Shared, reader), 0);
    EXPECT_EQ(d.run({"export", "json"}).status, 0);
    // The shared lock must be released first, or the exclusive open below would be refused and its
    // ASSERT would end the test.
    reader.reset();
    ASSERT_EQ(d.files->openExisting("QUIZ.DAT", LockKind::Exclusive, writer), 0);
    // writer still holds its lock here, so export must give up with status 3 and not read the
    // file.
    const CommandResult r = d.run({"export", "json"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "marvent: QUIZ.DAT is in use by another MARVENT\n");
}

}  // namespace
}  // namespace marvent::test
