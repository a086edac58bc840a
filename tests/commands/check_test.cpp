// marvent check through the command line: the findings of damaged files, the bytes --repair makes of them
// and what a second check finds there, the backup, the output forms and the exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "quizfile/file_system.h"
#include "tests/support/command_dir.h"
#include "tests/support/faulty_file_system.h"
#include "tests/support/power_loss_file_system.h"
#include "tests/support/quiz_files.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

// The teacher's own files (0600): a file every user can read has a finding of its own.
struct TempDir : CommandDir {
    TempDir() : CommandDir("marvent-check") { mode = fs::perms::owner_read | fs::perms::owner_write; }
};

using Outcome = CommandResult;

// Puts the command's name before the arguments and runs it on the given file system, so that tests
// can pass one that fails, logs or loses power.
Outcome runIn(FileSystem& files, const std::vector<std::string>& args) {
    std::vector<std::string> line = {"check"};
    line.insert(line.end(), args.begin(), args.end());
    return runCommandIn(files, line);
}

Outcome run(const TempDir& dir, const std::vector<std::string>& args = {}) {
    return runIn(*dir.files, args);
}

// The findings of a JSON report as "code", "code RECORD" or "code RECORD/QUESTION".
std::vector<std::string> findingsOf(const std::string& json) {
    // Record 3 and question 2 with the code "hidden" give "hidden 3/2"; a null field is left out.
    // The report's order is kept, so comparing with a list checks the order as well: findings
    // without a record first, then by record.
    std::vector<std::string> out;
    const nlohmann::json report = nlohmann::json::parse(json);
    for (const auto& f : report.at("findings")) {
        std::string s = f.at("code").get<std::string>();
        if (!f.at("record").is_null()) s += " " + std::to_string(f.at("record").get<int>());
        if (!f.at("question").is_null()) s += "/" + std::to_string(f.at("question").get<int>());
        out.push_back(s);
    }
    return out;
}

// The header is record 1 and question n is record n + 1, so the end record of 3 questions is
// record 5, which the header has to name.
std::string clean(int questions) {
    std::string out = headerRecord(questions + 2);
    for (int n = 1; n <= questions; ++n) out += question(n);
    return out + endRecord(questions + 2);
}

// An end record written where none was: "0" and the next record's number in a record of blanks.
std::string newEndRecord(int record) {
    // As record 5 it holds "0" and the number 6.
    RecordBuffer r;
    r.fill(' ');
    writeText(r, 1, "0");
    writeInteger(r, 2, static_cast<std::int16_t>(record + 1));
    return bytesOf(r);
}

// A header of blanks naming `end`, with no grade record.
std::string blankHeader(int end) {
    RecordBuffer r;
    r.fill(' ');
    encodeHeader({static_cast<std::int16_t>(end), "     ", 0, "", 0}, r);
    return bytesOf(r);
}

// A question cut after `held` bytes as the repair completes it: blanks behind, master number `n` when the cut
// reached it.
std::string cutQuestion(const std::string& q, std::size_t held, std::int16_t n) {
    // The master number takes the bytes at offsets 636 and 637, low byte first. A cut at 637
    // leaves only half of it, so both bytes are written anew; from 638 on it was read whole and
    // stays. Only the low byte comes from `n`, which is enough for the small numbers used here.
    std::string r = q.substr(0, held) + std::string(kRecordSize - held, ' ');
    if (held < 638) r.replace(636, 2, std::string{static_cast<char>(n), '\0'});
    return r;
}

// Question 1's text with other case, spacing and line breaks.
const std::string kLikeQuestion1 =
    questionRecord({"question 1: WHAT is 1 +  1?", "A. 1", "B.  2", "   C. none of these"}, 'B', 5);
// Master numbers 5 and 6 are used by no other question in the lists these two stand in, so the
// files show "duplicate" without a "master" finding beside it.
const std::string kWrappedQuestion1 =
    questionRecord({"Question 1: what is", "1 + 1?", "A. 1", "B. 2", "C. none of these"}, 'B', 6);

// One damaged file and what three runs make of it: a check, a repair and a second check. A check's
// status is 1 once an error is among the findings and 0 when there are only warnings or infos.
// --repair gives 4 when errors are left that it cannot mend, even if it changed nothing.
struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> findings;
    int status;
    std::optional<std::string> repaired;  // none: --repair leaves the file as it is
    std::vector<std::string> findingsAfter;
    int statusAfter;  // of --repair; a second check gives 0 or 1 for the same findings
};

// Findings name records as they stand in the file at that moment, so `findings` and
// `findingsAfter` can give the same question different numbers. In "together" the bad answer is at
// 5/4 before the repair and at 4/3 after it, because the stray end record in front of it is gone.
std::vector<Case> cases() {
    const std::string q1 = question(1), q2 = question(2), q3 = question(3);
    const std::string hidden2 = withLine1(q2, "0 is the answer to this one?");
    const std::string full2 = withLine1(q2, "0" + std::string(78, 'x'));
    // The last row, "together", combines kinds of damage. Its records are the header, question 1,
    // a hidden question, a stray end record, a question with a bad answer, a duplicate, the end
    // record 7, one whole record behind it and 7 bytes of a ninth. The repair removes the stray
    // record and the partial one, so the end becomes record 6; the whole record behind the end is
    // kept, and so is the grade in the header.
    return {
        {"clean", clean(3), {}, 0, std::nullopt, {}, 0},
        {"empty file", "", {}, 0, std::nullopt, {}, 0},
        {"length: a partial record behind the end",
         clean(3) + "xyz",
         {"beyond-end", "length 6"},
         1,
         clean(3),
         {},
         0},
        {"length: a partial last question, the end record lost",
         headerRecord(5) + q1 + q2 + q3.substr(0, 634),
         {"end-record", "length 4/3"},
         1,
         headerRecord(5) + q1 + q2 + cutQuestion(q3, 634, 3) + newEndRecord(5),
         {},
         0},
        {"length: a file shorter than its header",
         std::string(100, ' '),
         {"end-record", "length 1"},
         1,
         blankHeader(2) + newEndRecord(2),
         {},
         0},
        {"end-record: the header names record 0",
         headerRecord(0) + q1 + q2 + q3 + endRecord(5),
         {"end-record"},
         1,
         clean(3),
         {},
         0},
        {"end-record: the header names a record beyond the file",
         headerRecord(9) + q1 + q2 + q3 + endRecord(5),
         {"end-record"},
         1,
         clean(3),
         {},
         0},
        {"end-record: the header names a question",
         headerRecord(3) + q1 + q2 + q3 + endRecord(5),
         {"end-record"},
         1,
         clean(3),
         {},
         0},
        {"end-record: a record holding nothing between the two ends",
         headerRecord(4) + q1 + q2 + std::string(kRecordSize, '\0') + endRecord(5),
         {"end-record"},
         1,
         headerRecord(4) + q1 + q2 + endRecord(4),
         {},
         0},
        {"hidden: a question whose line 1 begins with 0",
         headerRecord(5) + q1 + hidden2 + q3 + endRecord(5),
         {"hidden 3/2"},
         1,
         headerRecord(5) + q1 + withLine1(q2, " 0 is the answer to this one?") + q3 + endRecord(5),
         {},
         0},
        {"hidden: a stray end record inside the list",
         headerRecord(6) + q1 + endRecord(3, "typed before") + q2 + q3 + endRecord(6),
         {"hidden 3"},
         1,
         clean(3),
         {},
         0},
        {"hidden: line 1 too full to take a blank",
         headerRecord(5) + q1 + full2 + q3 + endRecord(5),
         {"hidden 3/2"},
         1,
         std::nullopt,
         {"hidden 3/2"},
         4},
        {"answer: not one of A to E",
         headerRecord(5) + q1 + withByte(q2, 632, 'b') + withByte(q3, 632, ' ') + endRecord(5),
         {"answer 3/2", "answer 4/3"},
         1,
         std::nullopt,
         {"answer 3/2", "answer 4/3"},
         4},
        {"blank-choice: a letter the choices lack, a blank choice",
         headerRecord(4) + questionRecord({"Pick one", "A. yes", "B. no", "C. maybe"}, 'D', 1) +
             questionRecord({"Pick another", "A. yes", "B.", "C. maybe"}, 'B', 2) + endRecord(4),
         {"blank-choice 2/1", "blank-choice 3/2"},
         1,
         std::nullopt,
         {"blank-choice 2/1", "blank-choice 3/2"},
         4},
        {"empty",
         headerRecord(4) + q1 + questionRecord({}, 'A', 2) + endRecord(4),
         {"empty 3/2"},
         0,
         std::nullopt,
         {"empty 3/2"},
         0},
        {"duplicate: other case, spacing and line breaks",
         headerRecord(5) + q1 + kLikeQuestion1 + kWrappedQuestion1 + endRecord(5),
         {"duplicate 3/2", "duplicate 4/3"},
         0,
         std::nullopt,
         {"duplicate 3/2", "duplicate 4/3"},
         0},
        {"master: repeated, below 1, above 32,765",
         headerRecord(6) + q1 + questionRecord({"Two"}, 'A', 1) + questionRecord({"Three"}, 'A', 0) +
             questionRecord({"Four"}, 'A', 32766) + endRecord(6),
         {"master 3/2", "master 4/3", "master 5/4"},
         0,
         std::nullopt,
         {"master 3/2", "master 4/3", "master 5/4"},
         0},
        {"control-bytes",
         headerRecord(4) + q1 + withByte(q2, 79 + 4, '\a') + endRecord(4),
         {"control-bytes 3/2"},
         0,
         std::nullopt,
         {"control-bytes 3/2"},
         0},
        {"print-limit", clean(201), {"print-limit"}, 0, std::nullopt, {"print-limit"}, 0},
        {"beyond-end", clean(2) + q3, {"beyond-end"}, 0, std::nullopt, {"beyond-end"}, 0},
        {"grade",
         headerRecord(4, 2, "ANNE", 7) + q1 + q2 + endRecord(4),
         {"grade"},
         0,
         std::nullopt,
         {"grade"},
         0},
        {"together",
         headerRecord(7, 1, "BEN", 7) + q1 + hidden2 + endRecord(4, "typed before") + withByte(q3, 632, 'x') +
             kLikeQuestion1 + endRecord(7) + question(9) + "partial",
         {"beyond-end", "grade", "hidden 3/2", "hidden 4", "answer 5/4", "duplicate 6/5", "length 9"},
         1,
         headerRecord(6, 1, "BEN", 7) + q1 + withLine1(q2, " 0 is the answer to this one?") +
             withByte(q3, 632, 'x') + kLikeQuestion1 + endRecord(6) + question(9),
         {"beyond-end", "grade", "answer 4/3", "duplicate 5/4"},
         4},
    };
}

TEST(CheckCommand, DamagedFilesTheirFindingsRepairsAndASecondCheck) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        // A directory for each row, or the backup of one would turn up among the names of the
        // next.
        TempDir dir;
        dir.write("QUIZ.DAT", c.file);
        const Outcome found = run(dir, {"--json"});
        EXPECT_EQ(findingsOf(found.out), c.findings);
        EXPECT_EQ(found.status, c.status);
        EXPECT_EQ(found.err, "");

        // This runs on the file the first check has read; the comparisons of the file and its
        // backup with c.file below also show that the check wrote nothing.
        const Outcome repaired = run(dir, {"--repair", "--json"});
        EXPECT_EQ(repaired.status, c.statusAfter) << repaired.err;
        // The report of a repair lists what is left afterwards, not what was found before it.
        EXPECT_EQ(findingsOf(repaired.out), c.findingsAfter);
        const std::string now = dir.read("QUIZ.DAT");
        if (c.repaired) {
            EXPECT_EQ(now, *c.repaired);
            // The backup holds the damaged file byte for byte.
            EXPECT_EQ(dir.read("QUIZ.DAT.bak"), c.file);
            // The full list of names also shows that no temporary file is left behind.
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"QUIZ.DAT", "QUIZ.DAT.bak"}));
        } else {
            EXPECT_EQ(now, c.file);
            // Where nothing can be repaired, no backup is made either.
            EXPECT_EQ(dir.names(), std::vector<std::string>{"QUIZ.DAT"});
        }

        const Outcome again = run(dir, {"--json"});
        EXPECT_EQ(findingsOf(again.out), c.findingsAfter);
        // The same remaining errors give 4 from --repair but 1 from a plain check.
        EXPECT_EQ(again.status, c.statusAfter == 4 ? 1 : 0);
    }
}

// A question cut in each of its fields: what was read is kept, the rest is what a new question holds, and
// the repair says what was lost.
TEST(CheckCommand, ACutQuestionKeepsWhatWasReadAndTheRepairSaysWhatWasLost) {
    const std::string q3 = question(3);
    const struct Cut {
        std::size_t held;
        const char* said;
        std::vector<std::string> after;
    } cuts[] = {
        {40, "lines 1 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {100, "lines 2 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {200, "lines 3 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {250, "lines 4 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {350, "lines 5 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {400, "lines 6 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {500, "lines 7 to 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {600, "line 8 and the answer are blank; master set to 3", {"answer 4/3"}},
        {632, "the answer is blank; master set to 3", {"answer 4/3"}},
        {634, "the reference is blank; master set to 3", {}},
        {637, "master set to 3", {}},
        {639, "the student answer is blank", {}},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.held);
        TempDir dir;
        // The header names record 5, but the file breaks off inside record 4, so the end record is
        // lost along with the rest of the question.
        dir.write("QUIZ.DAT", headerRecord(5) + question(1) + question(2) + q3.substr(0, c.held));
        const Outcome repaired = run(dir, {"--repair"});
        // The whole line is searched for, with its line end, so that nothing may follow the list
        // of lost fields.
        EXPECT_NE(repaired.out.find("QUIZ.DAT: question 3 (record 4): repaired: cut at byte " +
                                    std::to_string(c.held) + ": " + c.said + "\n"),
                  std::string::npos)
            << repaired.out;
        // The completed question fills record 4 again and a new end record follows as record 5,
        // the one the header already names.
        EXPECT_EQ(dir.read("QUIZ.DAT"),
                  headerRecord(5) + question(1) + question(2) + cutQuestion(q3, c.held, 3) + newEndRecord(5));
        // The repair does not make up an answer: cut at 632 or before, the question is left with
        // an "answer" error. From 634 on the answer was read and nothing is left to find.
        EXPECT_EQ(findingsOf(run(dir, {"--json"}).out), c.after);
    }
}

// The table's file with every kind of damage.
std::string togetherFile() {
    // Looked up by name, so the row can move within the table but must keep its name: without a
    // match the file would be empty, which has no findings, and the tests using it would fail. The
    // string_view makes the comparison one of text and not of pointers.
    for (const Case& c : cases())
        if (std::string_view(c.name) == "together") return c.file;
    return "";
}

TEST(CheckCommand, TextLinesAndSummary) {
    TempDir dir;
    // Six whole records and two bytes: 6 * 640 + 2 = 3842, the length the message names. The stray
    // end record is record 3, so question 2 of the helper stands in record 4 and is reported as
    // question 3.
    dir.write("QUIZ.DAT", headerRecord(6) + question(1) + endRecord(3, "typed before") +
                              withByte(question(2), 632, ' ') + question(3) + endRecord(6) + "xy");
    // The info comes first because it belongs to no single record; the errors follow in the order
    // of their records. The summary counts 3 questions: the stray end record is not one of them.
    const Outcome found = run(dir);
    EXPECT_EQ(
        found.out,
        "QUIZ.DAT: info: record 7 lies behind the end of the list: no action reads it\n"
        "QUIZ.DAT: record 3: error: a stray end record inside the list (line 1 is \"0\" alone): the printed "
        "test and the browse stop here, so the 2 questions behind it never print\n"
        "QUIZ.DAT: question 3 (record 4): error: the answer is blank, not one of A to E\n"
        "QUIZ.DAT: record 7: error: the file ends 2 bytes into this record: its length, 3842 bytes, is not a "
        "multiple of 640\n"
        "QUIZ.DAT: 3 questions, 3 errors, no warnings, 1 info\n");
    EXPECT_EQ(found.status, 1);

    // The lines about the repair use the record numbers of the old file, the findings after them
    // those of the new one. The question with the blank answer was record 4 and is record 3 once
    // the stray record is out.
    const Outcome repaired = run(dir, {"--repair"});
    EXPECT_EQ(
        repaired.out,
        "QUIZ.DAT: record 3: repaired: removed the stray end record\n"
        "QUIZ.DAT: record 7: repaired: dropped the partial record behind the end\n"
        "QUIZ.DAT: repaired: the end record is record 5, behind the 3 questions, and the header names it\n"
        "QUIZ.DAT: repaired: the old file is kept as QUIZ.DAT.bak (the record numbers above are its own)\n"
        "QUIZ.DAT: question 2 (record 3): error: the answer is blank, not one of A to E\n"
        "QUIZ.DAT: 3 questions, 1 error, no warnings, no info\n");
    EXPECT_EQ(repaired.status, 4);
    EXPECT_EQ(repaired.err, "");
    // With only the blank answer left there is nothing to change, yet the status stays 4 because
    // the error is still there. Only the first line is compared; the findings follow it.
    const Outcome nothing = run(dir, {"--repair"});
    EXPECT_EQ(nothing.out.substr(0, nothing.out.find('\n')),
              "QUIZ.DAT: nothing to repair: the file is unchanged");
    EXPECT_EQ(nothing.status, 4);
    // The second run has added no backup of its own.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"QUIZ.DAT", "QUIZ.DAT.bak"}));
}

TEST(CheckCommand, JsonReport) {
    TempDir dir;
    dir.write("QUIZ.DAT", togetherFile());
    const nlohmann::json before = nlohmann::json::parse(run(dir, {"--json"}).out);
    EXPECT_EQ(before.at("file"), "QUIZ.DAT");
    // The stray end record and the record behind the end are not counted: of the records in the
    // list, four are questions.
    EXPECT_EQ(before.at("questions"), 4);
    // The key is there only with --repair; its presence tells a repair that changed nothing from a
    // plain check.
    EXPECT_FALSE(before.contains("repair"));
    // Fetched by position: "beyond-end" comes first, then "grade", then the first finding that has
    // a record.
    const nlohmann::json& grade = before.at("findings").at(1);
    EXPECT_EQ(grade.at("severity"), "info");
    // A finding about the whole file has both fields, set to null.
    EXPECT_TRUE(grade.at("record").is_null() && grade.at("question").is_null());
    EXPECT_EQ(grade.at("message"), "a grade record is present: student \"BEN\", count 1, value 7");
    const nlohmann::json& hidden = before.at("findings").at(2);
    EXPECT_EQ(hidden.at("code"), "hidden");
    EXPECT_EQ(hidden.at("severity"), "error");
    EXPECT_EQ(hidden.at("record"), 3);
    EXPECT_EQ(hidden.at("question"), 2);

    const nlohmann::json after = nlohmann::json::parse(run(dir, {"--repair", "--json"}).out);
    EXPECT_EQ(after.at("repair").at("backup"), "QUIZ.DAT.bak");
    std::vector<std::string> steps;
    for (const auto& s : after.at("repair").at("steps"))
        steps.push_back(s.at("code").get<std::string>() + " " + s.at("message").get<std::string>());
    // The end record was record 7; with one stray record removed before it, it becomes record 6.
    EXPECT_EQ(steps,
              (std::vector<std::string>{
                  "hidden gave line 1 a leading blank",
                  "hidden removed the stray end record",
                  "length dropped the partial record behind the end",
                  "end-record the end record is record 6, behind the 4 questions, and the header names it",
              }));
    // With nothing to repair the object is still there, with a null backup and no steps.
    const nlohmann::json unchanged = nlohmann::json::parse(run(dir, {"--repair", "--json"}).out);
    EXPECT_TRUE(unchanged.at("repair").at("backup").is_null());
    EXPECT_TRUE(unchanged.at("repair").at("steps").empty());
}

TEST(CheckCommand, MissingLockedAndUsage) {
    TempDir dir;
    for (const char* option : {"--json", "--repair"}) {
        const Outcome missing = run(dir, {option});
        EXPECT_EQ(missing.status, 1);
        EXPECT_EQ(missing.out, "");
        EXPECT_EQ(missing.err, "marvent: QUIZ.DAT: no such file\n");
    }
    // Neither option may create the missing file or a backup of it.
    EXPECT_TRUE(dir.names().empty());

    dir.write("QUIZ.DAT", togetherFile());
    auto files = openWorkingDirectory(dir.path.string());
    std::unique_ptr<File> held;
    // The test holds the file through a handle of its own, as another running MARVENT would. Even
    // a plain check is refused then, with status 3 and no report.
    ASSERT_EQ(files->openExisting("QUIZ.DAT", LockKind::Exclusive, held), 0);
    for (const char* option : {"--json", "--repair"}) {
        const Outcome locked = run(dir, {option});
        EXPECT_EQ(locked.status, 3);
        EXPECT_EQ(locked.out, "");
        EXPECT_EQ(locked.err, "marvent: QUIZ.DAT is in use by another MARVENT\n");
    }
    // The exclusive hold has to go before a shared one can be had on the same file.
    held.reset();
    ASSERT_EQ(files->openExisting("QUIZ.DAT", LockKind::Shared, held), 0);
    // 1 is the status for errors found, so the check got past the lock and read the file.
    EXPECT_EQ(run(dir).status, 1);  // readers share the file
    // A repair needs the file to itself, so another reader is enough to stop it.
    EXPECT_EQ(run(dir, {"--repair"}).status, 3);
    EXPECT_EQ(dir.read("QUIZ.DAT"), togetherFile());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"QUIZ.DAT"});

    // An unknown option and a -f without its file name are both usage errors, status 2.
    EXPECT_EQ(run(dir, {"--fix"}).status, 2);
    EXPECT_EQ(run(dir, {"-f"}).status, 2);
    const Outcome help = run(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* code : {"length", "end-record", "hidden", "answer", "blank-choice", "empty", "duplicate",
                             "master", "control-bytes", "print-limit", "beyond-end", "grade", "Exit status"})
        EXPECT_NE(help.out.find(code), std::string::npos) << code;
}

TEST(CheckCommand, BackupsAreNeverOverwrittenAndKeepTheFilesMode) {
    TempDir dir;
    fs::create_directory(dir.path / "class");
    // With .bak and .bak.1 both taken, the next free name is .bak.2; the two older backups must
    // keep their contents.
    dir.write("class/TEST.DAT", togetherFile());
    dir.write("class/TEST.DAT.bak", "first");
    dir.write("class/TEST.DAT.bak.1", "second");
    ASSERT_EQ(chmod((dir.path / "class/TEST.DAT").c_str(), 0600), 0);
    const Outcome repaired = run(dir, {"-f", "class/TEST.DAT", "--repair"});
    EXPECT_EQ(repaired.status, 4);
    // The blank at the end of the text keeps a longer number, such as .bak.20, from matching.
    EXPECT_NE(repaired.out.find("class/TEST.DAT: repaired: the old file is kept as class/TEST.DAT.bak.2 "),
              std::string::npos);
    EXPECT_EQ(dir.read("class/TEST.DAT.bak"), "first");
    EXPECT_EQ(dir.read("class/TEST.DAT.bak.1"), "second");
    EXPECT_EQ(dir.read("class/TEST.DAT.bak.2"), togetherFile());
    for (const char* name : {"class/TEST.DAT", "class/TEST.DAT.bak.2"}) {
        struct stat st;
        ASSERT_EQ(stat((dir.path / name).c_str(), &st), 0);
        // The mask leaves only the permission bits. The repaired file and the backup are both new
        // files, so each must be given the mode of the old one; a wider one would let others read
        // the answers.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST(CheckCommand, ALinkStaysALink) {
    TempDir dir;
    fs::create_directory(dir.path / "class");
    dir.write("class/TEST.DAT", togetherFile());
    // The relative target is resolved from the directory of the link, so this points at
    // class/TEST.DAT inside the test's directory.
    fs::create_symlink("class/TEST.DAT", dir.path / "QUIZ.DAT");
    EXPECT_EQ(run(dir, {"--repair"}).status, 4);
    // Renaming the new file onto the link's own name would have replaced the link by a plain file
    // and left the target damaged.
    EXPECT_TRUE(fs::is_symlink(dir.path / "QUIZ.DAT"));
    // The backup is named after the link and lies beside it, not beside the target.
    EXPECT_EQ(dir.read("QUIZ.DAT.bak"), togetherFile());
    EXPECT_NE(dir.read("class/TEST.DAT"), togetherFile());
    EXPECT_EQ(run(dir).status, 1);
    EXPECT_EQ(findingsOf(run(dir, {"--json"}).out),
              (std::vector<std::string>{"beyond-end", "grade", "answer 4/3", "duplicate 5/4"}));
}

TEST(CheckCommand, AFileEveryUserCanReadIsReported) {
    TempDir dir;
    dir.write("QUIZ.DAT", togetherFile());
    // Adds one permission to the 0600 the file was written with.
    fs::permissions(dir.path / "QUIZ.DAT", fs::perms::others_read, fs::perm_options::add);
    const auto r = run(dir);
    EXPECT_NE(
        r.out.find("QUIZ.DAT: info: every user can read the file: students at this machine could read the "
                   "answers"),
        std::string::npos)
        << r.out;
    // It belongs to no record and stands even before "beyond-end" and "grade".
    EXPECT_EQ(findingsOf(run(dir, {"--json"}).out).front(), "readable");
}

TEST(CheckCommand, AFailedRepairLeavesTheFileAndSaysSo) {
    struct Fault {
        FileOp op;
        const char* name;
        const char* err;
        std::vector<std::string> left;
    };
    // The first two faults strike while the backup is being written: the repair stops and its
    // partial file is removed. The third strikes when the backup is complete and the new quiz file
    // is to be created, so the backup stays and the message says so.
    const Fault faults[] = {
        {FileOp::Create,
         "QUIZ.DAT.bak.new",
         "marvent: QUIZ.DAT.bak: No space left on device\nmarvent: QUIZ.DAT is unchanged\n",
         {"QUIZ.DAT"}},
        {FileOp::Sync,
         "QUIZ.DAT.bak.new",
         "marvent: QUIZ.DAT.bak: No space left on device\nmarvent: QUIZ.DAT is unchanged\n",
         {"QUIZ.DAT"}},
        {FileOp::Create,
         "QUIZ.DAT.new",
         "marvent: QUIZ.DAT: No space left on device\n"
         "marvent: QUIZ.DAT is unchanged; the backup QUIZ.DAT.bak is kept\n",
         {"QUIZ.DAT", "QUIZ.DAT.bak"}},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        TempDir dir;
        dir.write("QUIZ.DAT", togetherFile());
        auto real = openWorkingDirectory(dir.path.string());
        FaultyFileSystem faulty(*real);
        // ENOSPC is what the system words as "No space left on device" in the expected messages.
        faulty.fail(f.op, f.name, ENOSPC);
        const Outcome failed = runIn(faulty, {"--repair"});
        EXPECT_EQ(failed.status, 3);
        // No repair step is reported for a repair that did not take place.
        EXPECT_EQ(failed.out, "");
        EXPECT_EQ(failed.err, f.err);
        EXPECT_EQ(dir.read("QUIZ.DAT"), togetherFile());
        EXPECT_EQ(dir.names(), f.left);
    }
}

TEST(CheckCommand, TheBackupIsOnTheDiskBeforeTheRepairedFileTakesItsPlace) {
    TempDir dir;
    dir.write("QUIZ.DAT", togetherFile());
    auto real = openWorkingDirectory(dir.path.string());
    FaultyFileSystem logged(*real);
    // No fault is set here: the file system serves only as a log of the operations, in their
    // order.
    ASSERT_EQ(runIn(logged, {"--repair"}).status, 4);
    // The place of an entry in the log, or the size of the log when it is not there. Each check
    // below needs its first entry to come before its second, and the last one needs the final
    // rename to be inside the log, so together they also prove that every entry exists.
    const auto at = [&](const std::string& entry) {
        return std::find(logged.log.begin(), logged.log.end(), entry) - logged.log.begin();
    };
    // The contents must be on the disk before the name points at them, or a power loss could leave
    // a backup with its name but not its bytes.
    EXPECT_LT(at("sync QUIZ.DAT.bak.new"), at("rename QUIZ.DAT.bak.new QUIZ.DAT.bak"));
    EXPECT_LT(at("rename QUIZ.DAT.bak.new QUIZ.DAT.bak"), at("syncdir QUIZ.DAT.bak"));
    // Syncing the directory makes the backup's name last as well; only then may work on the new
    // quiz file begin.
    EXPECT_LT(at("syncdir QUIZ.DAT.bak"), at("create QUIZ.DAT.new"));
    EXPECT_LT(at("create QUIZ.DAT.new"), at("rename QUIZ.DAT.new QUIZ.DAT"));
    EXPECT_LT(at("rename QUIZ.DAT.new QUIZ.DAT"), static_cast<std::ptrdiff_t>(logged.log.size()));
}

TEST(CheckCommand, ARepairCutAtEveryChangeLeavesTheOldFileOrTheRepairedOne) {
    const std::string old = togetherFile();
    // A run without a cut comes first: it gives the repaired bytes to compare with and the number
    // of changes at which to cut.
    PowerLossFileSystem whole;
    whole.put("QUIZ.DAT", old);
    ASSERT_EQ(runIn(whole, {"--repair"}).status, 4);
    const std::string repaired = whole.durable().at("QUIZ.DAT");
    // If the two were equal, the checks in the loop could not tell an old file from a repaired
    // one.
    ASSERT_NE(repaired, old);
    // A guard against a loop with too few cuts to prove much.
    ASSERT_GT(whole.points(), 6);
    // Cut at each change in turn, and once past the last (never cut).
    for (int cut = 1; cut <= whole.points() + 1; ++cut) {
        SCOPED_TRACE("cut at change " + std::to_string(cut));
        PowerLossFileSystem files(cut);
        files.put("QUIZ.DAT", old);
        const int status = runIn(files, {"--repair"}).status;
        // A cut run reports a failure, 3; only the last turn, with its cut past the final change,
        // completes and gives 4 for the errors left.
        EXPECT_EQ(status, cut == whole.points() + 1 ? 4 : 3);
        // What the disk holds after the power loss, which can be less than the command had
        // written.
        const auto disk = files.durable();
        const std::string now = disk.at("QUIZ.DAT");
        EXPECT_TRUE(now == old || now == repaired);
        // A repaired file has its backup beside it; a backup is whole or not there.
        if (now == repaired) {
            EXPECT_EQ(disk.count("QUIZ.DAT.bak"), 1u);
        }
        if (disk.count("QUIZ.DAT.bak")) {
            // The backup may be there although the quiz file is still the old one; then too it has
            // to be complete.
            EXPECT_EQ(disk.at("QUIZ.DAT.bak"), old);
        }
    }
}

}  // namespace
}  // namespace marvent::test
