// The commands' outputs, each case as it was found: an output that names an input, outputs that are no
// regular file, a question file that is a dangling link, a FIFO or no question file, inputs that hold no
// question under import --replace, a cut line in the results, leftovers of killed writers, a locked
// output folder, and two writers racing to one output. Every case checks the exit status, the message,
// that no file but the one named changed, and that no new file is left behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

#include "tests/commands/quiz_values.h"
#include "tests/support/command_dir.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

// Every entry below the directory: a regular file by its bytes, anything else by its kind.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).string();
        // The link test has to come first, because is_regular_file() follows a link: a link to
        // QUIZ.DAT would otherwise be recorded by the bytes of its target, and a link replaced by
        // a plain file with the same bytes would pass for unchanged.
        if (e.is_symlink())
            out[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_regular_file()) {
            // Binary mode and a copy of the whole stream buffer keep each byte, so even a changed
            // line ending shows in the comparison.
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream s;
            s << in.rdbuf();
            out[name] = s.str();
        } else {
            // Directories, FIFOs, sockets and dangling links are recorded by the number of their
            // file type and are not opened: opening a FIFO for reading would wait for a writer.
            out[name] = "kind " + std::to_string(static_cast<int>(e.status().type()));
        }
    }
    return out;
}

std::string twoQuestions() {
    return fileOf({questionOf({"One?", "A. a", "B. b"}), questionOf({"Two?", "A. a", "B. b"}, 'B')});
}

const char* const kResults =
    "finished,student,version,right,questions,1,2\r\n"
    "2026-01-05T09:00:00+01:00,Ann,0,2,2,A,B\r\n";

// One run of the program in a folder of its own. The cases fill the fields by position, so their
// order here matters. An empty setUp leaves the folder as the loop made it, an empty message
// matches whatever standard error holds, and an empty changed means that the folder must come out
// exactly as it went in.
struct Case {
    const char* what;
    std::function<void(CommandDir&)> setUp;
    std::vector<std::string> args;
    int status;
    std::string message;  // a part of standard error
    std::string changed;  // the one file that may change, if any
};

// ASSERT_EQ returns only from the function it stands in, which must return void. On a failure the
// test is marked as failed, but the caller goes on to its next statement.
void mkfifoIn(CommandDir& d, const char* name) {
    ASSERT_EQ(::mkfifo((d.path / name).c_str(), 0600), 0);
}

TEST(CommandOutputs, EachCaseAsFound) {
    // The refusals expect status 2 where the output named on the command line is unusable, 3 where
    // a link dangles or the question file is a FIFO, and 1 where the input's content is at fault.
    // The 700 bytes of NOTES.TXT are one record of 640 bytes and 60 bytes of a second, hence
    // "record 2" and "60 bytes" in its message.
    const Case cases[] = {
        {"print over the question file",
         nullptr,
         {"print", "-o", "QUIZ.DAT"},
         2,
         "marvent: QUIZ.DAT is the input QUIZ.DAT: an output is never written over an input",
         ""},
        {"export over the question file",
         nullptr,
         {"export", "csv", "-o", "QUIZ.DAT"},
         2,
         "QUIZ.DAT is the input QUIZ.DAT",
         ""},
        {"export over a link to the question file",
         [](CommandDir& d) { fs::create_symlink("QUIZ.DAT", d.path / "OUT.csv"); },
         {"export", "csv", "-o", "OUT.csv"},
         2,
         "OUT.csv is the input QUIZ.DAT",
         ""},
        {"grade's items over its responses",
         nullptr,
         {"grade", "R.CSV", "--items", "R.CSV"},
         2,
         "R.CSV is the input R.CSV",
         ""},
        {"grade's report over the question file",
         nullptr,
         {"grade", "R.CSV", "-o", "QUIZ.DAT"},
         2,
         "QUIZ.DAT is the input QUIZ.DAT",
         ""},
        {"grade's two outputs one file",
         nullptr,
         {"grade", "R.CSV", "--items", "X.pdf", "-o", "X.pdf"},
         2,
         "marvent: X.pdf and X.pdf are one file",
         ""},
        {"versions over its question file",
         [](CommandDir& d) { fs::copy_file(d.path / "QUIZ.DAT", d.path / "KEYS.CSV"); },
         {"versions", "2", "-f", "KEYS.CSV", "--seed", "1"},
         2,
         "KEYS.CSV is the input KEYS.CSV",
         ""},
        {"take's results over the question file",
         nullptr,
         {"take", "--results", "QUIZ.DAT"},
         2,
         "QUIZ.DAT is the input QUIZ.DAT",
         ""},
        {"import of the question file into itself",
         nullptr,
         {"import", "gift", "QUIZ.DAT"},
         2,
         "QUIZ.DAT is the input QUIZ.DAT",
         ""},
        {"a directory as the output",
         [](CommandDir& d) { fs::create_directory(d.path / "out"); },
         {"export", "csv", "-o", "out"},
         2,
         "out is not a regular file (a directory)",
         ""},
        {"a socket as the output",
         [](CommandDir& d) {
             // bind() is what creates the entry "sock" in the folder. The entry outlives the
             // descriptor, so the socket can be closed before the command runs.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un a{};
             a.sun_family = AF_UNIX;
             const std::string p = (d.path / "sock").string();
             // sun_path is an array of fixed size. The strict comparison keeps at least one byte
             // after the copied path, and that byte is still the zero from a{}, which ends the
             // string.
             ASSERT_LT(p.size(), sizeof a.sun_path);
             std::copy(p.begin(), p.end(), a.sun_path);
             ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
             ::close(s);
         },
         {"print", "-o", "sock"},
         2,
         "sock is not a regular file (a socket)",
         ""},
        {"a dangling link as the output",
         [](CommandDir& d) { fs::create_symlink("gone/x", d.path / "OUT"); },
         {"export", "json", "-o", "OUT"},
         3,
         "marvent: OUT is a link to a missing file (gone/x)",
         ""},
        {"a dangling link as the question file",
         [](CommandDir& d) {
             // The old file has to go first, since a link cannot be created under a name that
             // exists. The case never creates bank.dat, so the link leads nowhere.
             fs::remove(d.path / "QUIZ.DAT");
             fs::create_symlink("bank.dat", d.path / "QUIZ.DAT");
         },
         {"export", "csv"},
         3,
         "marvent: QUIZ.DAT is a link to a missing file (bank.dat)\n",
         ""},
        {"a FIFO as the question file",
         [](CommandDir& d) {
             // Nobody ever opens this FIFO for writing, so the command has to tell its kind
             // without a blocking open for reading, which would never return.
             fs::remove(d.path / "QUIZ.DAT");
             mkfifoIn(d, "QUIZ.DAT");
         },
         {"export", "csv"},
         3,
         "marvent: QUIZ.DAT is not a regular file (a FIFO)\n",
         ""},
        {"export of a file that is no question file",
         [](CommandDir& d) { d.write("NOTES.TXT", std::string(700, 'x')); },
         {"export", "csv", "-f", "NOTES.TXT"},
         1,
         "NOTES.TXT: record 2: not a question file: the file ends 60 bytes into this record",
         ""},
        {"import --replace of a GIFT file of one comment",
         [](CommandDir& d) { d.write("in.gift", "// only a comment\n"); },
         {"import", "gift", "in.gift", "--replace"},
         1,
         "marvent: the input holds no question; --replace would empty QUIZ.DAT\n",
         ""},
        {"import --replace of an empty Aiken file",
         [](CommandDir& d) { d.write("in.txt", ""); },
         {"import", "aiken", "in.txt", "--replace"},
         1,
         "--replace would empty QUIZ.DAT",
         ""},
        {"import --replace of JSON with no questions",
         [](CommandDir& d) {
             // The document is complete JSON with its format and version; only its list of
             // questions is empty. So the refusal comes from the lack of questions and not from a
             // fault in the syntax.
             d.write("in.json", "{\"format\": \"marvent-quiz\", \"version\": 1, \"questions\": []}");
         },
         {"import", "json", "in.json", "--replace"},
         1,
         "--replace would empty QUIZ.DAT",
         ""},
        {"import --replace of an empty quiz",
         [](CommandDir& d) { d.write("in.xml", "<quiz></quiz>"); },
         {"import", "moodle-xml", "in.xml", "--replace"},
         1,
         "--replace would empty QUIZ.DAT",
         ""},
        {"import of no question adds nothing and says so",
         [](CommandDir& d) { d.write("in.gift", "// only a comment\n"); },
         {"import", "gift", "in.gift"},
         0,
         "marvent: the input holds no question; QUIZ.DAT is unchanged\n",
         ""},
        {"grade of results with a cut line",
         [](CommandDir& d) {
             d.write("RESULTS.CSV",
                     std::string(kResults) + "2026-1\r\n2026-01-05T09:05:00+01:00,Bo,0,1,2,A,A\r\n");
         },
         {"grade", "RESULTS.CSV"},
         0,
         "marvent: RESULTS.CSV:3: warning: a cut line (a hand-in interrupted as it was written): not "
         "marked\n",
         ""},
        {"a leftover of a killed writer is removed",
         [](CommandDir& d) { d.write("OUT.json.new.Ab3dEf", "half a file"); },
         {"export", "json", "-o", "OUT.json"},
         0,
         "",
         "OUT.json"},
        {"standard output named by -", nullptr, {"export", "aiken", "-o", "-"}, 0, "", ""},
    };
    // Every case gets a new folder, so nothing one case leaves can reach the next. The checks in
    // the loop are EXPECT and not ASSERT, so one failing case does not hide those after it;
    // SCOPED_TRACE names the case in each failure.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandDir d;
        // Both inputs are written before setUp runs, because some setUps copy, remove or link to
        // QUIZ.DAT.
        d.write("QUIZ.DAT", twoQuestions());
        d.write("R.CSV", "student,1,2\r\nAnn,A,B\r\n");
        // A case with nullptr holds an empty std::function, and calling that would throw.
        if (c.setUp) c.setUp(d);
        // The snapshot is taken after setUp, so the links, directories and inputs it made count as
        // the state to be kept.
        std::map<std::string, std::string> before = snapshot(d.path);
        const CommandResult r = d.run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // For an empty message find() returns 0, so the check passes whatever was printed.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        std::map<std::string, std::string> after = snapshot(d.path);
        if (!c.changed.empty()) {
            // The named output must exist, but its bytes are not compared here: it is taken out of
            // both snapshots. Erasing a name that is not in a map does nothing, so an output that
            // is new, as OUT.json is, needs no special treatment.
            EXPECT_TRUE(after.count(c.changed)) << "the output is there";
            before.erase(c.changed);
            after.erase(c.changed);
        }
        // The leftover case: the leftover is gone, and nothing else changed.
        std::erase_if(before, [](const auto& e) { return e.first.find(".new.") != std::string::npos; });
        // Only the earlier snapshot had its ".new." entries removed. A leftover that is still
        // there, or a temporary file of this run, therefore stays in the later one and makes the
        // two differ.
        EXPECT_EQ(after, before);
    }
}

TEST(CommandOutputs, AFifoOrACharacterDeviceIsWrittenInPlace) {
    CommandDir d;
    d.write("QUIZ.DAT", twoQuestions());
    mkfifoIn(d, "pipe");
    std::string read;
    // The reader needs a thread of its own: opening a FIFO blocks until the other end is opened
    // too, so one thread doing both in turn would wait for ever. The copy ends when the writer
    // closes its end.
    std::thread reader([&] {
        std::ifstream in(d.path / "pipe", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        read = s.str();
    });
    const CommandResult r = d.run({"export", "aiken", "-o", "pipe"});
    // The join comes before the check of `read`, which the thread fills without a lock.
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read, d.run({"export", "aiken"}).out);
    // A FIFO here still means that the output was written into it and not renamed over it, as is
    // done for a regular file.
    EXPECT_TRUE(fs::is_fifo(d.path / "pipe"));

    const CommandResult null = d.run({"print", "-o", "/dev/null"});
    EXPECT_EQ(null.status, 0) << null.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(CommandOutputs, ALeftoverStillLockedByItsWriterIsLeftAlone) {
    CommandDir d;
    d.write("QUIZ.DAT", twoQuestions());
    d.write("OUT.json.new.Zz9Zz9", "being written");
    const int held = ::open((d.path / "OUT.json.new.Zz9Zz9").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // An flock belongs to the open file description, so this one stands against the command's own
    // open of the file, even within one process. Without it the file would be the leftover of a
    // killed writer, which the table above expects to be removed.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    // The locked file does not hinder the export, which must succeed beside it.
    EXPECT_EQ(d.run({"export", "json", "-o", "OUT.json"}).status, 0);
    EXPECT_EQ(d.read("OUT.json.new.Zz9Zz9"), "being written");
    ::close(held);
}

TEST(CommandOutputs, ASecondVersionsRunOnOneFolderIsRefusedAtOnce) {
    CommandDir d;
    d.write("QUIZ.DAT", twoQuestions());
    fs::create_directory(d.path / "vv");
    // flock() needs a descriptor, and a directory can be opened only for reading.
    const int held = ::open((d.path / "vv").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a first run holds it
    // The lock is released only further down, so a run that waited for it would hang here instead
    // of returning status 3.
    const CommandResult r = d.run({"versions", "2", "--output-dir", "vv", "--seed", "1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, "marvent: vv is in use by another MARVENT\n");
    // The folder is still empty, so the refusal came before any output was written.
    EXPECT_TRUE(fs::is_empty(d.path / "vv"));
    ::close(held);
    // Closing the descriptor gave up the lock. The same arguments now succeed, which shows that
    // the lock alone was the reason for the refusal.
    EXPECT_EQ(d.run({"versions", "2", "--output-dir", "vv", "--seed", "1"}).status, 0);
}

// Two exports of different files to one output at once, again and again: both succeed, and the output is
// always the whole of one of them, never a mixture, and nothing is left beside it.
TEST(CommandOutputs, TwoWritersRacingToOneOutputEachLeaveAWholeFile) {
    CommandDir d;
    d.write("A.DAT", twoQuestions());
    d.write("C.DAT", fileOf({questionOf({"Three?", "A. a", "B. b"})}));
    // The exports to standard output, made before the race, are the two whole texts that OUT.json
    // may hold.
    const std::string a = d.run({"export", "json", "-f", "A.DAT"}).out;
    const std::string c = d.run({"export", "json", "-f", "C.DAT"}).out;
    // With equal texts the check for a mixture below would prove nothing.
    ASSERT_NE(a, c);
    for (int round = 0; round < 100; ++round) {
        CommandResult first, second;
        // Each thread writes only its own result, and both are joined before either is read.
        std::thread one([&] { first = d.run({"export", "json", "-f", "A.DAT", "-o", "OUT.json"}); });
        std::thread two([&] { second = d.run({"export", "json", "-f", "C.DAT", "-o", "OUT.json"}); });
        one.join();
        two.join();
        // ASSERT stops at the first bad round, so its files are not written over by the next. The
        // first round creates OUT.json and the later ones replace it, so both ways are raced.
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(second.status, 0) << second.err;
        const std::string out = d.read("OUT.json");
        ASSERT_TRUE(out == a || out == c) << "round " << round;
        // The three entries are A.DAT, C.DAT and OUT.json; a temporary file left by either writer
        // would make a fourth.
        ASSERT_EQ(snapshot(d.path).size(), 3u) << "round " << round;
    }
}

}  // namespace
}  // namespace marvent::test

namespace marvent::test {
namespace {

// Text for a terminal or a spreadsheet: grade shows a name's control codes as their glyphs and guards a
// formula; export csv guards only when asked, so that its round trips stay as they are.
TEST(CommandOutputs, NamesAndTextAreSafeForATerminalAndASpreadsheet) {
    CommandDir d;
    // The stem and the choice @home start with characters that a spreadsheet may take for a
    // formula, while -5 is a plain number. The exports below must tell these apart.
    d.write("QUIZ.DAT", fileOf({questionOf({"=1+1", "A. -5", "B. @home"})}));
    // The first name is quoted, with its inner quotes doubled as CSV wants; the second holds an
    // escape code and a bell; the third is a number.
    d.write("R.CSV", "student,1\r\n\"=HYPERLINK(\"\"x\"\")\",A\r\n\x1b[31mBell\x07,B\r\n-5,A\r\n");
    const CommandResult graded = d.run({"grade", "R.CSV"});
    EXPECT_EQ(graded.status, 0) << graded.err;
    // The apostrophe goes inside the quotes, before the equals sign. The escape byte 1B comes out
    // as the three bytes of U+2190 and the bell 07 as those of U+2022, while "[31m" stays as
    // harmless text. The name -5 gets no apostrophe, being a number.
    EXPECT_EQ(graded.out,
              "student,version,right,questions,percent\r\n"
              "\"'=HYPERLINK(\"\"x\"\")\",0,1,1,100.0\r\n"
              "\xE2\x86\x90[31mBell\xE2\x80\xA2,0,0,1,0.0\r\n"
              "-5,0,1,1,100.0\r\n");
    // Standard error may reach a terminal too, so it must not carry the raw escape byte either.
    EXPECT_EQ(graded.err.find('\x1b'), std::string::npos);

    const CommandResult plain = d.run({"export", "csv", "--layout", "choices"});
    EXPECT_NE(plain.out.find("\r\n1,=1+1,-5,@home,"), std::string::npos) << plain.out;
    const CommandResult safe = d.run({"export", "csv", "--layout", "choices", "--spreadsheet-safe"});
    // With the option, =1+1 and @home get an apostrophe and -5 does not; without it, the check
    // above expects all three unchanged.
    EXPECT_NE(safe.out.find("\r\n1,'=1+1,-5,'@home,"), std::string::npos) << safe.out;
    EXPECT_EQ(d.run({"export", "json", "--spreadsheet-safe"}).status, 2);  // csv only
}

}  // namespace
}  // namespace marvent::test
