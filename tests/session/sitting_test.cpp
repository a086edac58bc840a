// A sitting folder from the teacher's file to the results: the folder holds nothing of the key, a
// sitting hands in one file of the drop folder, the clock hands in at the end, a kiosk goes on until the
// teacher's code, and collect takes every good hand-in once and lists the others.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "formats/csv.h"
#include "quiz/quiz_codec.h"
#include "sitting/answer_file.h"
#include "tests/support/take_session.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;
using namespace keys;

// One letter per question, BCAD repeated to ten. The third question's answer is therefore A, and a
// student who types exactly this string in the unshuffled order has ten right.
const std::string kKey = "BCADBCADBC";

// The hand-ins in the drop folder of `dir`, by file name.
std::vector<std::string> handIns(const SittingDir& d, const std::string& dir = "S") {
    // A missing drop folder makes the iterator throw, which fails the test instead of passing for
    // an empty folder.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(d.dir() / dir / "answers"))
        names.push_back(e.path().filename());
    // directory_iterator gives no order of its own; sorting lets callers index the list and
    // compare it between runs.
    std::sort(names.begin(), names.end());
    return names;
}

// Reads one hand-in back through the program's own parser. It uses EXPECT because an ASSERT cannot
// return from a function with a value; on a fault the caller gets an empty AnswerFile, and its own
// comparisons then fail too.
AnswerFile handIn(const SittingDir& d, const std::string& name, const std::string& dir = "S") {
    AnswerFileFault fault;
    const auto a = readAnswerFile(d.read(dir + "/answers/" + name), fault);
    EXPECT_TRUE(a.has_value());
    return a.value_or(AnswerFile{});
}

// A sitting "S" of a ten-question file with three versions.
void makeSitting(SittingDir& d, std::vector<std::string> more = {}, const std::string& input = "") {
    // The order matters: `versions` reads QUIZ.DAT, and `sitting` then needs the KEYS.CSV it left.
    // The fixed seed gives the same shuffles on each run. An ASSERT that fails here ends only this
    // helper, so the calling test goes on.
    d.write("QUIZ.DAT", quizWith(kKey));
    ASSERT_EQ(d.run({"versions", "3", "--seed", "11", "--shuffle-choices", "--output-dir", "."}), 0) << d.err;
    std::vector<std::string> args = {"sitting", "S", "--keys", "KEYS.CSV"};
    args.insert(args.end(), more.begin(), more.end());
    // `input` becomes standard input, from which `--kiosk-code` takes the code and its repetition,
    // one per line. The null host means that no screen is scripted for this command.
    ASSERT_EQ(d.run(args, nullptr, input), 0) << d.err;
}

// Builds the folder twice and compares all names and bytes, so a trace of the key shows up
// wherever it hides. What is equal in both passes, the student's answers and the grade record,
// such a comparison cannot reveal; the checks inside the loop cover those.
TEST(SittingFolder, HoldsNothingOfTheKeyTheGradeRecordOrTheFilesLeftovers) {
    // Two question files that differ only in what a student must not see: the answers, the references,
    // the grade record and the leftovers of the header and of the end record.
    std::map<std::string, std::string> files;
    // The two keys share no letter at the second position (A and C), which is the one that fills
    // the leftovers below; the references become "AAA" and "DCB".
    for (const std::string answers : {"AAAAAAAAAA", "DCBADCBADC"}) {
        SittingDir d;
        Quiz q = decodeQuiz(quizWith(answers, 10, "ANN"));
        for (Question& question : q.questions)
            question.reference = answers.substr(0, 3), question.studentAnswer = "B";
        // The three fillers stand for stale bytes in the header, in the end record and after it.
        // Any of them copied into the folder would make the two passes differ.
        q.header.rest = std::string(166, answers[1]);
        q.endRecordRest = std::string(482, answers[1]);
        q.afterEnd = std::string(640, answers[1]);
        d.write("QUIZ.DAT", encodeQuiz(q));
        ASSERT_EQ(d.run({"versions", "2", "--seed", "5"}), 0) << d.err;
        ASSERT_EQ(d.run({"sitting", "S", "--keys", "KEYS.CSV", "--minutes", "30"}), 0) << d.err;
        std::string all;
        for (const auto& e : fs::recursive_directory_iterator(d.dir() / "S")) {
            const std::string name = fs::relative(e.path(), d.dir() / "S").string();
            std::string bytes = e.is_directory() ? "(folder)" : d.read("S/" + name);
            // The id differs from one run to the next even for equal input, so its 32 characters
            // are cut out. The offset 4 skips the newline and "id ", which stay in the comparison.
            if (name == "SITTING.TXT") {  // its random id apart
                const std::size_t id = bytes.find("\nid ");
                bytes.erase(id + 4, 32);
            }
            if (name.ends_with(".DAT")) {
                const Quiz shown = decodeQuiz(bytes);
                // Without this count, a file that decodes to no questions would pass the loop
                // below unchecked.
                EXPECT_EQ(shown.questions.size(), 10u);
                for (const Question& question : shown.questions) {
                    EXPECT_EQ(question.answer, " ") << name;
                    // The blanked reference keeps its width of three spaces.
                    EXPECT_EQ(question.reference, "   ") << name;
                    EXPECT_EQ(question.studentAnswer, " ") << name;
                }
                EXPECT_FALSE(shown.header.hasGradeRecord()) << name;
                // Searches the raw bytes as well, since a name could survive in a place that
                // decoding does not report as a grade record.
                EXPECT_EQ(bytes.find("ANN"), std::string::npos) << name;
            }
            all += name + "\n" + bytes + "\n";
        }
        files[answers] = all;
        struct stat st;
        ASSERT_EQ(stat((d.dir() / "S/answers").c_str(), &st), 0);
        // 03733 lets group and others add a file but not list the folder. The sticky bit (01000)
        // keeps them from deleting or renaming one another's files, and setgid (02000) is there as
        // well. The mask is 07777 because 0777 would hide both of these bits.
        EXPECT_EQ(st.st_mode & 07777, 03733u);
        ASSERT_EQ(stat((d.dir() / "S/VERSION-01.DAT").c_str(), &st), 0);
        // The question files must be readable by every student's account and writable by the owner
        // alone.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
    }
    EXPECT_EQ(files["AAAAAAAAAA"], files["DCBADCBADC"]) << "the folder's bytes depend on the key";
}

// Each refusal ends with status 1 and leaves the disk as it was: an existing folder is not reused,
// and a bad code is found before "T" is created.
TEST(SittingFolder, IsRefusedWhenItExistsOrTheCodesDiffer) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    ASSERT_EQ(d.run({"sitting", "S"}), 0) << d.err;
    EXPECT_EQ(d.run({"sitting", "S"}), 1);
    EXPECT_NE(d.err.find("exists already"), std::string::npos) << d.err;
    EXPECT_EQ(d.run({"sitting", "T", "--kiosk-code"}, nullptr, "secret-one\nsecret-two\n"), 1);
    EXPECT_NE(d.err.find("the two codes differ"), std::string::npos) << d.err;
    // The code and its repetition agree here, so the refusal is not the mismatch tested above but
    // the code itself.
    EXPECT_EQ(d.run({"sitting", "T", "--kiosk-code"}, nullptr, "short\nshort\n"), 1);
    EXPECT_FALSE(d.exists("T"));
}

// Follows one hand-in through all three commands: take writes a file of its own, collect turns it
// into a row of RESULTS.CSV, and grade marks that row by the keys of version 2.
TEST(SittingTake, VersionTwoIsHandedInAsOneFileThatCollectAndGradeMark) {
    SittingDir d;
    makeSitting(d);
    ScriptedHost h;
    h.line("Ann").then([](ScriptedHost& h) { EXPECT_FALSE(h.shows("TIME LEFT")) << "no limit, no clock"; });
    // Ten answers, then "y" to hand in and Enter to leave the closing screen.
    h.type("ABCDABCDAB").type("y").key(kEnter);
    ASSERT_EQ(d.run({"take", "--sitting", "S", "--test-version", "2"}, &h), 0) << d.err;
    EXPECT_FALSE(d.exists("RESULTS.CSV")) << "no shared file is written";
    const std::vector<std::string> files = handIns(d);
    ASSERT_EQ(files.size(), 1u);
    struct stat st;
    ASSERT_EQ(stat((d.dir() / "S/answers" / files[0]).c_str(), &st), 0);
    // The group may read a hand-in, other students may not.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    const AnswerFile a = handIn(d, files[0]);
    EXPECT_EQ(a.student, "Ann");
    EXPECT_EQ(a.version, 2);
    // The answers are stored as typed, in the order of version 2; nothing is turned back to the
    // order of QUIZ.DAT at this stage.
    EXPECT_EQ(a.answers, "ABCDABCDAB");

    ASSERT_EQ(d.run({"collect", "S", "--keys", "KEYS.CSV"}), 0) << d.err;
    const std::string results = d.read("RESULTS.CSV");
    EXPECT_TRUE(results.starts_with(
        "finished,student,version,right,questions,1,2,3,4,5,6,7,8,9,10,account,flags\r\n"))
        << results;
    ASSERT_EQ(d.run({"grade", "RESULTS.CSV", "--keys", "KEYS.CSV"}), 0) << d.err;
    // The line break before the name ties the match to the start of a row.
    EXPECT_TRUE(d.out.find("\r\nAnn,2,") != std::string::npos) << d.out;
    // Without the keys of its versions the sitting's digest is not the file's: refused.
    EXPECT_EQ(d.run({"collect", "S"}), 1);
    EXPECT_NE(d.err.find("give --keys"), std::string::npos) << d.err;
}

// The name passes through two encodings: the keyboard and QUIZ.DAT use code page 437, while the
// hand-in, the command line and RESULTS.CSV use UTF-8.
TEST(SittingTake, ANameAsTypedIsCollectedAsTypedAndRecordedInTheFilesLetters) {
    SittingDir d;
    makeSitting(d);
    ScriptedHost h;
    // A hex escape takes in every hex digit that follows. It ends here because "r" is none; a name
    // with a letter from a to f after the escape would need a split literal.
    h.line("J\x81rgen").type("BCADBCADBC").type("y").key(kEnter);  // ü in code page 437
    ASSERT_EQ(d.run({"take", "--sitting", "S"}, &h), 0) << d.err;
    EXPECT_EQ(handIn(d, handIns(d)[0]).student, "J\u00fcrgen");
    ASSERT_EQ(d.run({"collect", "S", "--keys", "KEYS.CSV", "--record", "J\u00fcrgen"}), 0) << d.err;
    // No version was asked for, so the row says version 0, the order of QUIZ.DAT itself. The typed
    // answers equal the key: 10 right of 10.
    EXPECT_NE(d.read("RESULTS.CSV").find(",J\u00fcrgen,0,10,10,B,C,A,D,"), std::string::npos)
        << d.read("RESULTS.CSV");
    const Quiz q = decodeQuiz(d.read("QUIZ.DAT"));
    // One byte for the ü makes the name six bytes long; the seventh is the first space of the
    // field's padding.
    EXPECT_EQ(q.header.studentName.substr(0, 7), "J\x81rgen ");
    EXPECT_EQ(q.header.gradeValue, 10);
    EXPECT_EQ(q.questions[2].studentAnswer, "A");
    // The first `--record` has put a grade record into QUIZ.DAT, and a second must not overwrite
    // it.
    EXPECT_EQ(d.run({"collect", "S", "--keys", "KEYS.CSV", "--record", "J\u00fcrgen"}), 1)
        << "a grade record is there";
}

TEST(SittingTake, OnAQuestionFileSaysOnceThatTheSittingFolderIsTheWayForARoom) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    ScriptedHost h;
    h.line("Ann").type("bcad").type("y").key(kEnter);
    ASSERT_EQ(d.run({"take"}, &h), 0) << d.err;
    std::size_t at = d.err.find("sit the test from a sitting folder");
    ASSERT_NE(at, std::string::npos) << d.err;
    // The search resumes one character after the first hit, so a second copy of the hint would be
    // found.
    EXPECT_EQ(d.err.find("sit the test from a sitting folder", at + 1), std::string::npos);
}

// The limit is 600 seconds. The waits add up to 300 (five minutes left), 550 (50 seconds left) and
// 610 (past the end), each landing just where the next message is due.
TEST(SittingClock, ShowsTheTimeLeftWarnsAtFiveAndOneMinuteAndHandsInAtTheEnd) {
    SittingDir d;
    makeSitting(d, {"--minutes", "10"});
    ScriptedHost h;
    h.then([](ScriptedHost& h) { EXPECT_FALSE(h.shows("TIME LEFT")) << "the clock starts with the name"; })
        .line("Ann")
        .then([](ScriptedHost& h) {
            // Both readings are allowed because a second may pass between the name and the check.
            EXPECT_TRUE(h.row(24).substr(4).starts_with("TIME LEFT 10:00") ||
                        h.row(24).substr(4).starts_with("TIME LEFT 9:59"))
                << h.dump();
            EXPECT_FALSE(h.shows("MINUTES LEFT"));
        })
        .type("AB")
        .wait(300)
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("ONLY 5 MINUTES LEFT")) << h.dump(); })
        .type("C")
        .wait(250)
        .then([](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("ONLY 1 MINUTE LEFT")) << h.dump();
            // The C typed while the five-minute warning stood counted as the third answer: a
            // warning does not swallow a key.
            EXPECT_TRUE(h.shows("QUESTION 4 OF 10")) << h.dump();
        })
        .wait(60)
        .then([](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("THE TIME IS UP: YOUR ANSWERS SO FAR HAVE BEEN HANDED IN.")) << h.dump();
        })
        .key(kEnter);
    ASSERT_EQ(d.run({"take", "--sitting", "S"}, &h), 0) << d.err;
    const std::vector<std::string> files = handIns(d);
    ASSERT_EQ(files.size(), 1u);
    // Three answers and seven spaces: a question not reached is handed in as a blank, so the
    // string keeps one character per question.
    EXPECT_EQ(handIn(d, files[0]).answers, "ABC       ");
}

// F10 means different things by screen: within a test it drops that student's answers and returns
// to the name, and at the name it asks for the teacher's code. Ctrl+C at the name does nothing.
TEST(SittingKiosk, F10AndCtrlCStayOnlyTheTeachersCodeEndsIt) {
    SittingDir d;
    makeSitting(d, {"--kiosk-code"}, "open sesame\nopen sesame\n");
    ScriptedHost h;
    h.line("Ann")
        .type("AB")
        .key(kF10)  // leaves Ann's sitting, nothing handed in: the next name
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("TYPE YOUR NAME")) << h.dump(); })
        .key(Key::character(3))  // Ctrl+C at the name
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("TYPE YOUR NAME")) << h.dump(); })
        .line("Bob")
        .type("ABCDABCDAB")
        .type("y")
        .key(kEnter)  // handed in: the next name
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("TYPE YOUR NAME")) << h.dump(); })
        .key(kF10)
        .then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("TEACHER'S CODE:")) << h.dump(); })
        .line("open says me")
        .then([](ScriptedHost& h) {
            EXPECT_TRUE(h.shows("THAT IS NOT THE TEACHER'S CODE")) << h.dump();
            EXPECT_TRUE(h.shows("TEACHER'S CODE:"));
        })
        .line("open sesame");
    // Status 0 shows that the right code ended the kiosk in the normal way; otherwise the run
    // would stop at a key wait.
    EXPECT_EQ(d.run({"take", "--sitting", "S", "--test-version", "random", "--kiosk"}, &h), 0) << d.err;
    const std::vector<std::string> files = handIns(d);
    // Ann left with F10 after two answers, so Bob's is the only file.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(handIn(d, files[0]).student, "Bob");
    EXPECT_NE(d.err.find("1 sitting was handed in"), std::string::npos) << d.err;
}

TEST(SittingKiosk, ThreeWrongCodesPauseTheCodeScreen) {
    SittingDir d;
    d.write("QUIZ.DAT", quizWith("BCAD"));
    ASSERT_EQ(d.run({"sitting", "S", "--kiosk-code"}, nullptr, "open sesame\nopen sesame\n"), 0) << d.err;
    ScriptedHost h;
    h.key(kF10).line("wrong one").line("wrong two").line("wrong three").then([](ScriptedHost& h) {
        EXPECT_TRUE(h.shows("THREE WRONG CODES")) << h.dump();
    });
    // One second more than the pause is taken to last, after which the kiosk is back at the name
    // and has not ended.
    h.wait(31).then([](ScriptedHost& h) { EXPECT_TRUE(h.shows("TYPE YOUR NAME")) << h.dump(); });
    // kWaiting is returned when the script has run out and the program still waits for a key.
    EXPECT_EQ(d.run({"take", "--sitting", "S", "--kiosk"}, &h), ScriptedHost::kWaiting) << "still running";
    // Status 2 is for a command line that contradicts itself, as against 1 for a request that is
    // refused.
    EXPECT_EQ(d.run({"take", "--sitting", "S", "--kiosk", "-f", "QUIZ.DAT"}), 2)
        << "--sitting reads no question file";
}

// Hand-in files of the table's cases, written as take writes them.
void put(const SittingDir& d, const std::string& file, const AnswerFile& a) {
    // The text comes from the program's own writer, so a case differs from a real hand-in only in
    // the field that was changed.
    d.write("S/answers/" + file, answerFileText(a));
}

TEST(Collect, TakesEachGoodHandInOnceAndListsTheOthers) {
    SittingDir d;
    makeSitting(d);
    ScriptedHost h;
    h.line("Ann").type("ABCDABCDAB").type("y").key(kEnter);
    ASSERT_EQ(d.run({"take", "--sitting", "S", "--test-version", "1"}, &h), 0) << d.err;
    // All variants are copies of a real hand-in, so each keeps Ann's account and differs only in
    // what its case is about.
    const AnswerFile good = handIn(d, handIns(d)[0]);
    AnswerFile other = good;
    other.sitting = std::string(32, 'f');
    other.student = "Cy";
    AnswerFile later = good;
    // A date far ahead makes this copy the latest whenever the test runs; its answers, all B, tell
    // it from Ann's first hand-in.
    later.finished = "2999-01-01T00:00:00+00:00";
    later.answers = "BBBBBBBBBB";
    AnswerFile otherName = good;
    otherName.student = "Dee";
    AnswerFile otherTest = good;
    otherTest.content = std::string(64, '0');
    otherTest.student = "Eve";

    // `status` is 1 whenever a hand-in was left out or disputed, even with `--accept`; a second
    // name from one account is only remarked on and stays 0.
    struct Case {
        const char* what;
        std::function<void(const SittingDir&)> add;
        std::vector<std::string> args;
        int status;
        std::vector<std::string> students;  // the rows, in order
        std::string said;                   // on standard error
    };
    const std::vector<Case> cases = {
        {"a good hand-in alone", [](const SittingDir&) {}, {}, 0, {"Ann"}, "1 hand-in collected"},
        {"another sitting's",
         [&](const SittingDir& d) { put(d, "x.ANS", other); },
         {},
         1,
         {"Ann"},
         "another sitting of these questions"},
        {"another sitting's, accepted",
         [&](const SittingDir& d) { put(d, "x.ANS", other); },
         {"--accept"},
         0,
         {"Ann", "Cy"},
         "2 hand-ins collected"},
        {"another test's, never",
         [&](const SittingDir& d) { put(d, "x.ANS", otherTest); },
         {"--accept"},
         1,
         {"Ann"},
         "another test"},
        {"a torn file, never",
         [&](const SittingDir& d) {
             // Ten bytes cut from the end. The name is Dee's, so a torn file taken by mistake
             // would show as a second row.
             const std::string whole = answerFileText(otherName);
             d.write("S/answers/x.ANS", whole.substr(0, whole.size() - 10));
         },
         {"--accept"},
         1,
         {"Ann"},
         "torn"},
        {"a duplicate name",
         [&](const SittingDir& d) { put(d, "x.ANS", later); },
         {},
         1,
         {},
         "handed in 2 times"},
        {"a duplicate name, the later accepted",
         [&](const SittingDir& d) { put(d, "x.ANS", later); },
         {"--accept"},
         1,
         {"Ann"},
         "the latest is taken"},
        {"a second name from one account",
         [&](const SittingDir& d) { put(d, "x.ANS", otherName); },
         {},
         0,
         {"Ann", "Dee"},
         "also handed in as"},
        {"a FIFO and a link, never",
         [&](const SittingDir& d) {
             // Opening a FIFO for reading can block until someone writes, so collect has to look
             // at the type first. The link leads to a regular, readable file, which proves that
             // links are not followed.
             ASSERT_EQ(mkfifo((d.dir() / "S/answers/x.ANS").c_str(), 0600), 0);
             fs::create_symlink(d.dir() / "S/SITTING.TXT", d.dir() / "S/answers/y.ANS");
         },
         {"--accept"},
         1,
         {"Ann"},
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one sitting folder. Ann's hand-in stays and the previous case's
        // additions go; handIns returns a finished list, so removing files does not disturb an
        // iteration under way.
        for (const std::string& f : handIns(d))
            if (f == "x.ANS" || f == "y.ANS") fs::remove(d.dir() / "S/answers" / f);
        c.add(d);
        // Each case writes the same OUT.CSV, so the exact comparison below also shows that no rows
        // of the case before remain.
        std::vector<std::string> args = {"collect", "S", "--keys", "KEYS.CSV", "-o", "OUT.CSV"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(d.run(args), c.status) << d.err;
        EXPECT_NE(d.err.find(c.said), std::string::npos) << d.err;
        std::vector<std::string> students;
        std::vector<CsvFault> faults;
        const std::string csv = d.read("OUT.CSV");
        const auto rows = readCsv(csv, ',', faults);
        // Row 0 is the heading; field 1 is the student, after the time of finishing. With no
        // hand-in taken the list stays empty.
        for (std::size_t r = 1; r < rows.size(); ++r) students.push_back(rows[r].fields[1].text);
        EXPECT_EQ(students, c.students) << csv;
        // The row reads "Ann" whichever of the two hand-ins was taken; only the answers show that
        // it was the later one.
        if (std::string(c.what) == "a duplicate name, the later accepted") {
            EXPECT_NE(csv.find(",B,B,B,B,B,B,B,B,B,B,"), std::string::npos) << csv;
        }
        if (std::string(c.what) == "a second name from one account") {
            EXPECT_NE(csv.find("also handed in as Ann"), std::string::npos) << csv;
        }
    }
}

// Looks for hand-ins lost or overwritten when many processes write to the drop folder together.
TEST(Collect, ThirtySittingsHandingInAtOnceAreEachCollectedOnce) {
    constexpr int kSittings = 30;
    SittingDir d;
    // Every sitting runs under this test's account: the sitting names it as its kiosk account.
    makeSitting(d, {"--kiosk-account", getpwuid(geteuid())->pw_name});
    std::vector<int> statuses;
    // A fatal failure inside the helper returns only from the helper; this wrapper ends the test
    // too, before incomplete statuses are judged.
    ASSERT_NO_FATAL_FAILURE(handInAtOnce(
        d, kSittings,
        [](ScriptedHost& h, int n) -> std::vector<std::string> {
            h.line("STUDENT " + std::to_string(n)).type("ABCDEABCDE");
            return {"take", "--sitting", "S", "--test-version", "random"};
        },
        statuses));
    // WEXITSTATUS means something only for a process that exited, so a death by signal is ruled
    // out first.
    for (int status : statuses) EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Thirty files mean that no two sittings chose the same file name.
    ASSERT_EQ(handIns(d).size(), static_cast<std::size_t>(kSittings));
    ASSERT_EQ(d.run({"collect", "S", "--keys", "KEYS.CSV"}), 0) << d.err;
    std::vector<CsvFault> faults;
    const auto rows = readCsv(d.read("RESULTS.CSV"), ',', faults);
    std::set<std::string> students;
    for (std::size_t r = 1; r < rows.size(); ++r) students.insert(rows[r].fields[1].text);
    // The heading and 30 rows, with 30 different names among them: no student is missing and none
    // appears twice.
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(kSittings + 1));
    EXPECT_EQ(students.size(), static_cast<std::size_t>(kSittings));
    // The versions were drawn at random, so this grades a results file in which they may be mixed.
    ASSERT_EQ(d.run({"grade", "RESULTS.CSV", "--keys", "KEYS.CSV"}), 0) << d.err;
}

}  // namespace
}  // namespace marvent::test
