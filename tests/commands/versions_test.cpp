// marvent versions as a user runs it: the files of every version read back and checked against one
// another and against the question file, the same seed giving the same bytes, the question file left as
// it was, leftovers of an earlier set removed, and every fault refused before anything is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "formats/csv.h"
#include "quiz/choices.h"
#include "quiz/quiz_codec.h"
#include "tests/support/command_dir.h"
#include "tests/support/pdf_tools.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;
using test::CommandDir;
using test::CommandResult;
using test::Environment;
using test::runCommandIn;

// Runs the versions command in a temporary directory and reads its output back to compare it with
// the questions put in. The fixture class writes the question file and runs the command; small
// parsers then turn a printed test and its key into maps by question number, and KEYS.CSV is read
// as csv. expectKeysAgreeWithTests joins the three, using KEYS.CSV to find which question of the
// file stands at each place. The remaining tests cover seeds, leftovers, refusals, PDFs, locking
// and failed writes, mostly with the same seven questions, whose order the expected messages rely
// on.
Question question(const std::vector<std::string>& lines, const std::string& answer, int master) {
    Question q;
    for (std::size_t k = 0; k < lines.size(); ++k) q.setLine(static_cast<int>(k) + 1, lines[k]);
    q.answer = answer;
    q.masterNumber = static_cast<std::int16_t>(master);
    return q;
}

// Seven questions of the kinds a teacher types: plain, "all of the above" last, a choice over two lines
// with blank lines between choices, marks in parentheses with "none of the above", a choice naming
// others, no choices at all, five choices.
std::vector<Question> sevenQuestions() {
    // Tests below refer to these by place: 2 and 4 must keep D last, 5 must not be shuffled, and 6
    // has no choices to shuffle. Seven is also the number that puts one question on a second PDF
    // page.
    return {
        question({"What is 2 + 2?", "A. 3", "B. 4", "C. 5", "D. 22"}, "B", 1),
        question({"Which are prime?", "A. 2", "B. 3", "C. 5", "D. All of the above"}, "D", 2),
        question({"Which of these is a mammal?", "A. A trout", "", "B. A whale, which breathes air",
                  "   through a blowhole", "", "C. A shark"},
                 "B", 3),
        question({"The largest planet is", "  (A) Mars", "  (B) Jupiter", "  (C) Venus",
                  "  (D) None of the above"},
                 "B", 4),
        question({"Which are colours?", "A. red", "B. blue", "C. Both A and B", "D. seven"}, "C", 5),
        question({"Water boils at 100 degrees Celsius at sea level.", "True or false?"}, "A", 6),
        question({"Capital of France?", "A. Lyon", "B. Paris", "C. Nice", "D. Lille", "E. Brest"}, "B", 7),
    };
}

using Result = CommandResult;

// GoogleTest makes a new object for each test, so each test has a directory of its own. The
// members are public because expectKeysAgreeWithTests, a free function, reads files through `get`.
class VersionsCommand : public ::testing::Test {
  public:
    // Starts from the quiz that an empty file decodes to and sets the questions directly,
    // replacing whatever the named file held. A test calls this before `run`, which reads QUIZ.DAT
    // unless -f names another file.
    void writeQuiz(const std::vector<Question>& questions, const std::string& name = "QUIZ.DAT") {
        Quiz quiz = decodeQuiz("");
        quiz.questions = questions;
        put(name, encodeQuiz(quiz));
    }
    void put(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }
    std::string get(const fs::path& name) const { return folder.read(name.string()); }
    // The names of the files in `sub` (the test's directory when empty), sorted.
    std::vector<std::string> listing(const std::string& sub = "") const { return folder.names(sub); }

    // Takes the arguments by value, so putting the command's name in front leaves the caller's
    // list as it was and the list can serve several runs.
    Result run(std::vector<std::string> args, const Environment& environment = {}) {
        args.insert(args.begin(), "versions");
        return runCommandIn(*files, args, "", environment);
    }

    // Has to stay the first of the three: `dir` and `files` are references into it, and members
    // are initialised in the order of their declaration.
    CommandDir folder{"marvent-versions"};
    const fs::path& dir = folder.path;
    std::unique_ptr<FileSystem>& files = folder.files;
};

// Splits at CR LF and leaves the line ends out. A text whose last line lacks its CR LF fails the
// test, and that last piece is not returned.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        EXPECT_NE(end, std::string::npos) << "a line without CR LF";
        // Needed although the failure is already recorded, since EXPECT_NE goes on. Without it
        // npos + 2 would wrap round to 1 and the loop would start over without end.
        if (end == std::string::npos) break;
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// The questions of a printed test by their number, each rebuilt from its eight printed lines.
std::map<int, Question> printedQuestions(const std::string& test) {
    const std::vector<std::string> lines = linesOf(test);
    std::map<int, Question> out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // " # 12 ": the number line of question 12.
        const std::string& l = lines[i];
        // Accepts " # ", digits and one closing blank. In " # 12 " the first character after the
        // digits is at index 5, which is size - 1. The least size of 5 asks for at least one
        // digit, so std::stoi below has something to read.
        if (l.size() < 5 || l.compare(0, 3, " # ") != 0 || l.back() != ' ' ||
            l.find_first_not_of("0123456789", 3) != l.size() - 1)
            continue;
        Question q;
        // The printed lines follow the number line directly: k counts from 1 there and from 0 in
        // q.lines. The second condition stops at the end of the text.
        for (int k = 1; k <= kQuestionLines && i + k < lines.size(); ++k) q.lines[k - 1] = lines[i + k];
        // A number printed twice overwrites the earlier entry, which the caller notices because
        // the map is then smaller than the question file.
        out[std::stoi(l.substr(3))] = q;
    }
    return out;
}

// What a key tells about one question; the map below files it under the question's number in that
// version.
struct KeyLine {
    std::string answer;
    int master = 0;
};
std::map<int, KeyLine> keyLines(const std::string& key) {
    std::map<int, KeyLine> out;
    for (const std::string& line : linesOf(key)) {
        // A row of the key has only blanks and digits before its answer letter at index 14, which
        // sets it apart from headings such as "VERSION 2". The master number is read from index 28
        // on. A row with a blank answer would be passed over.
        if (line.size() < 30 || line.find_first_not_of(" 0123456789") != 14) continue;
        out[std::stoi(line.substr(0, 14))] = {line.substr(14, 1), std::stoi(line.substr(28))};
    }
    return out;
}

// Gives the text of the right choice without its letter, so that a question can be compared with
// its shuffled self. It is empty when no choices are recognised or the answer names none of them,
// which makes both sides equal for question 6.
std::string rightChoice(const Question& q, const std::string& answer) {
    const auto r = recogniseChoices(q);
    if (!r || !r->answerChoice(answer)) return "";
    return r->answerChoice(answer)->text();
}

// Every version's test, key and KEYS.CSV rows tell the same story, and it is the question file's.
void expectKeysAgreeWithTests(const VersionsCommand& t, const std::string& sub, int versions,
                              const std::vector<Question>& file, bool shuffled) {
    std::vector<CsvFault> faults;
    const std::vector<CsvRow> rows = readCsv(t.get(fs::path(sub) / "KEYS.CSV"), ',', faults);
    ASSERT_TRUE(faults.empty());
    // One heading row and then a row for each question of each version: 3 versions of 7 questions
    // make 22. The row arithmetic below relies on this count.
    ASSERT_EQ(rows.size(), 1 + file.size() * versions);
    ASSERT_EQ(rows[0].fields.size(), 6u);
    EXPECT_EQ(rows[0].fields[0].text + "," + rows[0].fields[5].text, "version,choices");
    for (int v = 1; v <= versions; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.TXT", v);
        const std::string test = t.get(fs::path(sub) / (std::string("TEST-") + name));
        const std::string key = t.get(fs::path(sub) / (std::string("KEY-") + name));
        const std::map<int, Question> printed = printedQuestions(test);
        const std::map<int, KeyLine> keyed = keyLines(key);
        // These two stop the function when a question is absent, so that the lookups with `at`
        // below do not throw.
        ASSERT_EQ(printed.size(), file.size());
        ASSERT_EQ(keyed.size(), file.size());
        EXPECT_EQ(linesOf(key).front(), "VERSION " + std::to_string(v));
        EXPECT_EQ(linesOf(test)[1], "  VERSION " + std::to_string(v));
        // Marks which questions of the file turned up in this version. With as many rows as
        // questions, all marks set means that each came exactly once.
        std::vector<bool> seen(file.size(), false);
        for (std::size_t p = 1; p <= file.size(); ++p) {
            // The rows are ordered by version and then by place: for version 2, place 3 and 7
            // questions this is row 7 + 3 = 10, row 0 being the heading.
            const std::vector<CsvField>& row = rows[(v - 1) * file.size() + p].fields;
            ASSERT_EQ(row[0].text, std::to_string(v));
            ASSERT_EQ(row[1].text, std::to_string(p));
            // The third column is the question's number in the file, counted from 1. It leads from
            // a place in the version back to the original.
            const int number = std::stoi(row[2].text);
            const Question& original = file.at(static_cast<std::size_t>(number - 1));
            seen.at(static_cast<std::size_t>(number - 1)) = true;
            EXPECT_EQ(row[3].text, std::to_string(original.masterNumber));
            const std::string answer = row[4].text;
            EXPECT_EQ(keyed.at(static_cast<int>(p)).answer, answer);
            EXPECT_EQ(keyed.at(static_cast<int>(p)).master, original.masterNumber);
            const Question& shown = printed.at(static_cast<int>(p));
            EXPECT_EQ(shown.lines[0], original.lines[0]);
            // Compares texts and not letters, because a shuffle may give the right choice another
            // letter.
            EXPECT_EQ(rightChoice(shown, answer), rightChoice(original, original.answer)) << "version " << v;
            const std::string letters = row[5].text;
            if (!shuffled) {
                EXPECT_EQ(letters, "");
                EXPECT_EQ(shown.lines, original.lines);
                EXPECT_EQ(answer, original.answer);
            } else if (auto r = recogniseChoices(original)) {
                // The last column lists the original letters in their printed order. If it reads
                // "BADC", the choice now printed as A was B in the file: 'B' - 'A' gives index 1
                // of the original choices.
                ASSERT_EQ(letters.size(), r->choices.size());
                const auto now = recogniseChoices(shown);
                for (std::size_t c = 0; c < letters.size(); ++c)
                    EXPECT_EQ(now->choices[c].text(), r->choices[letters[c] - 'A'].text());
            } else {
                EXPECT_EQ(letters, "");
                EXPECT_EQ(shown.lines, original.lines);
            }
        }
        EXPECT_EQ(seen, std::vector<bool>(file.size(), true));
    }
}

TEST_F(VersionsCommand, TheKeysAgreeWithTheTestsWithAndWithoutShuffledChoices) {
    const std::vector<Question> file = sevenQuestions();
    writeQuiz(file);
    // Both passes read the same question file and write to separate directories, so the listing of
    // one cannot be filled up by files of the other.
    for (const bool shuffled : {false, true}) {
        const std::string sub = shuffled ? "shuffled" : "plain";
        std::vector<std::string> args = {"3", "--seed", "2024", "--output-dir", sub, "--subject", "ALGEBRA"};
        if (shuffled) args.push_back("--shuffle-choices");
        const Result r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(listing(sub),
                  (std::vector<std::string>{"KEY-01.TXT", "KEY-02.TXT", "KEY-03.TXT", "KEYS.CSV",
                                            "TEST-01.TXT", "TEST-02.TXT", "TEST-03.TXT"}));
        expectKeysAgreeWithTests(*this, sub, 3, file, shuffled);
        EXPECT_NE(get(sub + "/TEST-01.TXT").find("     CIRCLE THE CORRECT ANSWER      ALGEBRA\r\n"),
                  std::string::npos);
    }
}

TEST_F(VersionsCommand, QuestionsWhoseChoicesCannotMoveAreListedOnceAndKeepTheirLines) {
    writeQuiz(sevenQuestions());
    const Result r = run({"5", "--seed", "1", "--shuffle-choices"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The whole output is compared, so each warning may come just once although five versions are
    // made. The run still succeeds: a question that cannot be shuffled is no fault.
    EXPECT_EQ(
        r.err,
        "marvent: QUIZ.DAT: warning: question 5: choice C (\"Both A and B\") names other choices by their "
        "letters; its choices keep their order\n"
        "marvent: QUIZ.DAT: warning: question 6: no choices recognised (lines \"A. \", \"B. \", ...); its "
        "lines keep their order\n");
    std::vector<CsvFault> faults;
    // The heading row passes through the loop as well; its third field matches none of the
    // numbers.
    for (const CsvRow& row : readCsv(get("KEYS.CSV"), ',', faults)) {
        const std::string& number = row.fields[2].text;
        const std::string& letters = row.fields[5].text;
        if (number == "5") {
            // The letters in their original order say that nothing moved. Question 6 has an empty
            // field instead, as there are no choices to list.
            EXPECT_EQ(letters, "ABCD");
        } else if (number == "6") {
            EXPECT_EQ(letters, "");
        } else if (number == "2" || number == "4") {
            EXPECT_EQ(letters.back(), 'D');  // all or none of the above
        }
    }
}

TEST_F(VersionsCommand, TheSameSeedGivesTheSameBytesAndTheQuestionFileIsOnlyRead) {
    writeQuiz(sevenQuestions());
    const std::string before = get("QUIZ.DAT");
    // Taken after the file is written and before the first run, so a rewrite with the same bytes
    // would still show as a new time.
    const auto written = fs::last_write_time(dir / "QUIZ.DAT");
    // The seed is the largest unsigned 64-bit number, 2^64 - 1. Its place in the list, index 2, is
    // used again further down.
    const std::vector<std::string> options = {
        "4", "--seed", "18446744073709551615", "--shuffle-choices", "--subject", "Géographie"};
    std::vector<std::string> a = options, b = options;
    a.insert(a.end(), {"--output-dir", "a"});
    b.insert(b.end(), {"--output-dir", "b/c"});  // directories above it are made too
    ASSERT_EQ(run(a).status, 0);
    ASSERT_EQ(run(b).status, 0);
    // Stops here if the names differ; otherwise the loop would compare files that one of the
    // directories may not have.
    ASSERT_EQ(listing("a"), listing("b/c"));
    for (const std::string& name : listing("a")) EXPECT_EQ(get("a/" + name), get("b/c/" + name)) << name;
    EXPECT_EQ(get("QUIZ.DAT"), before);
    EXPECT_EQ(fs::last_write_time(dir / "QUIZ.DAT"), written);  // not even written back as it was
    // Text in UTF-8, as marvent print writes it.
    EXPECT_NE(get("a/TEST-02.TXT").find("CIRCLE THE CORRECT ANSWER      Géographie\r\n"), std::string::npos);
    // Another seed, other versions.
    std::vector<std::string> c = options;
    // One less than the first seed. The two give different sets only if the seed is kept exactly:
    // as a double, both would round to 2^64.
    c[2] = "18446744073709551614";
    c.insert(c.end(), {"--output-dir", "c"});
    ASSERT_EQ(run(c).status, 0);
    EXPECT_NE(get("a/KEYS.CSV"), get("c/KEYS.CSV"));
}

TEST_F(VersionsCommand, WithoutASeedOneIsDrawnAndToldSoThatTheSetCanBeMadeAgain) {
    writeQuiz(sevenQuestions());
    const Result first = run({"2", "--output-dir", "first"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string prefix = "marvent: seed ";
    ASSERT_EQ(first.err.substr(0, prefix.size()), prefix) << first.err;
    // Cuts out the digits between the prefix, 14 characters long, and the next colon. The search
    // starts after the prefix because "marvent:" has a colon of its own.
    const std::string seed =
        first.err.substr(prefix.size(), first.err.find(':', prefix.size()) - prefix.size());
    ASSERT_FALSE(seed.empty());
    ASSERT_EQ(seed.find_first_not_of("0123456789"), std::string::npos) << seed;
    EXPECT_EQ(first.err,
              "marvent: seed " + seed + ": run again with --seed " + seed + " to make the same versions\n");
    ASSERT_EQ(run({"2", "--output-dir", "again", "--seed", seed}).status, 0);
    for (const std::string& name : listing("first"))
        EXPECT_EQ(get("first/" + name), get("again/" + name)) << name;
    // The message contains the seed, so different messages mean that a second run drew a different
    // one.
    const Result other = run({"2", "--output-dir", "other"});
    EXPECT_NE(other.err, first.err);
}

TEST_F(VersionsCommand, AFewerVersionsRunRemovesTheHigherVersionsOfTheEarlierSet) {
    writeQuiz(sevenQuestions());
    ASSERT_EQ(run({"5", "--seed", "3"}).status, 0);
    // The first run wrote text files, so this PDF checks that a version above the new count is
    // cleared in either form. NOTES.TXT stands for a file that is not part of a set and has to
    // stay.
    put("TEST-04.PDF", "an earlier PDF");
    put("NOTES.TXT", "mine");
    ASSERT_EQ(run({"2", "--seed", "3"}).status, 0);
    EXPECT_EQ(listing(), (std::vector<std::string>{"KEY-01.TXT", "KEY-02.TXT", "KEYS.CSV", "NOTES.TXT",
                                                   "QUIZ.DAT", "TEST-01.TXT", "TEST-02.TXT"}));
    std::vector<CsvFault> faults;
    // The heading and two versions of seven questions, 15 rows: KEYS.CSV is replaced and not added
    // to.
    EXPECT_EQ(readCsv(get("KEYS.CSV"), ',', faults).size(), 1 + 2 * 7u);
}

// Takes the printed numbers to three digits and KEYS.CSV to 1 + 2 * 205 = 411 rows. Each stem
// carries its own number, so a question put in the wrong place shows in its first line.
TEST_F(VersionsCommand, MoreThanTwoHundredQuestionsAreAllCovered) {
    std::vector<Question> many;
    for (int i = 1; i <= 205; ++i)
        many.push_back(question({"Question " + std::to_string(i), "A. yes", "B. no"}, i % 2 ? "A" : "B", i));
    writeQuiz(many);
    ASSERT_EQ(run({"2", "--seed", "9", "--shuffle-choices"}).status, 0);
    expectKeysAgreeWithTests(*this, "", 2, many, true);
}

TEST_F(VersionsCommand, FaultsAreToldAndNothingIsWritten) {
    writeQuiz(sevenQuestions());
    put("EMPTY.DAT", "");
    // `err` is searched for within the output, so a fragment is enough. Status 2 goes with
    // arguments out of range or absent, 1 with a text or question file that cannot be used, 3 with
    // the output directory. The columns for "Łódź" count characters, not bytes: ź is the fourth,
    // though its bytes start at the sixth.
    const struct {
        std::vector<std::string> args;
        int status;
        std::string err;  // a line of standard error
    } cases[] = {
        {{"0"}, 2, "marvent: versions: COUNT: Value 0 not in range 1 to 99"},
        {{"100"}, 2, "marvent: versions: COUNT: Value 100 not in range 1 to 99"},
        {{}, 2, "marvent: versions: COUNT is required"},
        {{"3", "--seed", "-1"}, 2, "a whole number from 0 to 18446744073709551615"},
        {{"3", "--seed", "18446744073709551616"}, 2, "a whole number from 0 to 18446744073709551615"},
        {{"3", "--subject", "Łódź"},
         1,
         "marvent: --subject:1:1: U+0141 'Ł' cannot be printed (--fold=letters writes L)\n"
         "marvent: --subject:1:4: U+017A 'ź' cannot be printed (--fold=letters writes z)"},
        {{"3", "--subject", std::string(256, 'x')}, 2, "marvent: --subject: at most 255 characters, not 256"},
        {{"3", "-f", "MISSING.DAT"}, 1, "marvent: MISSING.DAT: no such file"},
        {{"3", "-f", "EMPTY.DAT"}, 1, "marvent: EMPTY.DAT: holds no questions"},
        {{"3", "--output-dir", "QUIZ.DAT"}, 3, "marvent: QUIZ.DAT: Not a directory"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        const Result r = run(args);
        EXPECT_EQ(r.status, c.status) << args.size();
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        // The cases share one directory, so a file left behind by any of them shows up at once.
        EXPECT_EQ(listing(), (std::vector<std::string>{"EMPTY.DAT", "QUIZ.DAT"})) << r.err;
    }
}

// PDFs: one per test and key, the same pages as the text, VERSION k in their titles and headings, dated
// by SOURCE_DATE_EPOCH or else by the question file, so that the same seed gives the same bytes, drawn
// on one thread or on several.
TEST_F(VersionsCommand, PdfVersionsAreTheTextsPagesAndComeOutTheSame) {
    writeQuiz(sevenQuestions());
    // A billion seconds after 1970 falls in September 2001, set as both access and modification
    // time. It has to come after writeQuiz, which would give the file the current time.
    const timespec september2001[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "QUIZ.DAT").c_str(), september2001, 0), 0);
    const std::vector<std::string> options = {"2",     "--seed",    "11",     "--shuffle-choices",
                                              "--pdf", "--subject", "ALGEBRA"};
    std::vector<std::string> a = options, b = options, text = options;
    a.insert(a.end(), {"--output-dir", "a"});
    b.insert(b.end(), {"--output-dir", "b"});
    // Index 4 is "--pdf". Without it the third run makes the same versions as text, to compare the
    // PDFs with.
    text.erase(text.begin() + 4);
    text.insert(text.end(), {"--output-dir", "text"});
    // Drawn on three threads here and on one in the next run; the files are compared byte for byte
    // below.
    ASSERT_EQ(run(a, {{"MARVENT_PDF_THREADS", "3"}}).status, 0);
    ASSERT_EQ(run(b, {{"MARVENT_PDF_THREADS", "1"}}).status, 0);
    ASSERT_EQ(run(text).status, 0);
    EXPECT_EQ(listing("a"), (std::vector<std::string>{"KEY-01.PDF", "KEY-02.PDF", "KEYS.CSV", "TEST-01.PDF",
                                                      "TEST-02.PDF"}));
    for (const std::string& name : listing("a")) EXPECT_EQ(get("a/" + name), get("b/" + name)) << name;
    // The keys do not depend on the output form, so the text files can stand in for the contents
    // of the PDFs.
    EXPECT_EQ(get("a/KEYS.CSV"), get("text/KEYS.CSV"));
    const std::string test = (dir / "a/TEST-02.PDF").string(), key = (dir / "a/KEY-02.PDF").string();
    EXPECT_EQ(test::pdfPageCount(test), 2);  // seven questions: six on page 1, one on page 2
    EXPECT_EQ(test::pdfPageCount(key), 1);
    const std::string info = test::pdfInfo(test);
    EXPECT_NE(info.find("ALGEBRA, VERSION 2"), std::string::npos) << info;
    EXPECT_NE(info.find("2001"), std::string::npos) << info;  // the question file's date
    EXPECT_NE(test::pdfInfo(key).find("ALGEBRA, KEY, VERSION 2"), std::string::npos);
    // The lines of the text version, page by page.
    const std::string page2 = test::pdfPageText(test, 2);
    EXPECT_NE(page2.find("VERSION 2"), std::string::npos);
    EXPECT_NE(page2.find(" # 7"), std::string::npos);
    // Splits at white space, so that only the words and their order count and not how the text was
    // spaced when it was taken out of the PDF.
    const auto words = [](const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> out;
        for (std::string w; in >> w;) out.push_back(w);
        return out;
    };
    EXPECT_EQ(words(test::pdfPageText(key, 1)), words(get("text/KEY-02.TXT")));
    // A key says that it is one, with the subject, its version and the question file's date.
    EXPECT_TRUE(
        get("text/KEY-02.TXT").starts_with("VERSION 2\r\nANSWER KEY\r\nALGEBRA\r\nVERSION 2\r\nDATE 2001-"))
        << get("text/KEY-02.TXT");

    // SOURCE_DATE_EPOCH comes first; a paper libpaper does not know is refused before anything is written.
    std::vector<std::string> c = options;
    c.insert(c.end(), {"--output-dir", "c"});
    // 1300000000 falls in March 2011 while the question file still dates from 2001, so the year
    // tells which of the two was used.
    ASSERT_EQ(run(c, {{"SOURCE_DATE_EPOCH", "1300000000"}}).status, 0);
    EXPECT_NE(test::pdfInfo((dir / "c/TEST-01.PDF").string()).find("2011"), std::string::npos);
    std::vector<std::string> d = options;
    d.insert(d.end(), {"--output-dir", "d"});
    const Result bad = run(d, {{"PAPERSIZE", "napkin"}});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("unknown paper size 'napkin'"), std::string::npos) << bad.err;
    // Not even the directory may exist, so the paper size has to be checked before the output
    // directory is made.
    EXPECT_FALSE(fs::exists(dir / "d"));
}

TEST_F(VersionsCommand, ALockedQuestionFileIsRefusedAtOnce) {
    writeQuiz(sevenQuestions());
    // Keeps the file open and its exclusive lock in place until the test ends, and so throughout
    // the run below.
    std::unique_ptr<File> held;
    ASSERT_EQ(files->openExisting("QUIZ.DAT", LockKind::Exclusive, held), 0);
    const Result r = run({"3", "--seed", "1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "marvent: QUIZ.DAT is in use by another MARVENT\n");
    EXPECT_EQ(listing(), std::vector<std::string>{"QUIZ.DAT"});
}

// A file that cannot be written ends the run with exit status 3, and the set has no KEYS.CSV, so it is
// known to be incomplete.
TEST_F(VersionsCommand, AFailedWriteLeavesASetWithoutKeys) {
    writeQuiz(sevenQuestions());
    // A complete set comes first, so that there is a KEYS.CSV which the failing run has to take
    // away.
    ASSERT_EQ(run({"3", "--seed", "1"}).status, 0);
    fs::remove(dir / "KEY-02.TXT");
    // The link leads into a directory that does not exist, so no file can be created through it.
    // This fails for root as well, whom file permissions would not stop.
    fs::create_symlink("gone/KEY-02.TXT", dir / "KEY-02.TXT");
    const Result r = run({"3", "--seed", "2"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("marvent: KEY-02.TXT"), std::string::npos) << r.err;
    // The files of the second run come from another seed, so the KEYS.CSV of the first would no
    // longer match them.
    EXPECT_FALSE(fs::exists(dir / "KEYS.CSV"));
}

}  // namespace
}  // namespace marvent
