// marvent print: the menu's printout without the console, for every question of the file; text on
// standard output or in a file, a PDF for an output named *.pdf; every fault told, nothing written then.
#include "commands/print_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "commands/commands.h"
#include "commands/output_file.h"
#include "tests/support/command_dir.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/print_session.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

using Ran = CommandResult;

class PrintCommand : public ::testing::Test {
  protected:
    Ran print(std::vector<std::string> args) {
        args.insert(args.begin(), "print");
        return runCommandIn(*files, args, "", environment);
    }
    std::unique_ptr<CommandContext> context() {
        static std::istringstream in;
        static std::ostringstream out, err;
        return std::make_unique<CommandContext>(CommandContext{in, out, err, *files});
    }
    void write(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }
    std::string read(const std::string& name) { return folder.read(name); }
    std::vector<std::string> entries() { return folder.names(); }

    CommandDir folder{"marvent-printcmd"};
    const fs::path& dir = folder.path;
    std::unique_ptr<FileSystem>& files = folder.files;
    Environment environment;
};

// The bytes of the menu's printout into a file: the test, a form feed, the key.
TEST_F(PrintCommand, TextIsTheMenusPrintoutOfEveryQuestion) {
    const PrintRun menu = printRun(quizFile(numberedQuestions(13)), "ALGEBRA");
    write("QUIZ.DAT", quizFile(numberedQuestions(13)));
    const Ran both = print({"--subject", "ALGEBRA"});
    EXPECT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.err, "");
    EXPECT_EQ(both.out, menu.test + "\f" + menu.key);
    EXPECT_EQ(print({"--subject", "ALGEBRA", "--what", "test"}).out, menu.test);
    EXPECT_EQ(print({"--what", "key", "-o", "-"}).out, menu.key);

    // Six questions end after the sixth, without a page of a heading alone; 230 all print, past the 200
    // of the menu. A subject beyond ASCII comes out as it went in.
    write("QUIZ.DAT", quizFile(numberedQuestions(6)));
    const Ran six = print({"--subject", "ÉTÉ ░▒▓", "--what", "test"});
    EXPECT_TRUE(six.out.ends_with("Q6 LINE 8" + std::string(70, ' ') + "\r\n")) << six.out;
    EXPECT_EQ(six.out.find("PAGE   2"), std::string::npos);
    EXPECT_NE(six.out.find("CIRCLE THE CORRECT ANSWER      ÉTÉ ░▒▓\r\n"), std::string::npos);
    write("QUIZ.DAT", quizFile(numberedQuestions(230)));
    const Ran all = print({});
    EXPECT_NE(all.out.find("\r\n # 230 \r\nQ230 LINE 1"), std::string::npos);
    EXPECT_NE(all.out.find("\r\n   230        E              230 \r\n"), std::string::npos);
}

// The key never shares a file with the test: each output, its files and the pages of each.
TEST_F(PrintCommand, AFileGetsTheTestAloneAndTheKeyAFileOfItsOwn) {
    write("QUIZ.DAT", quizFile(numberedQuestions(13)));
    const PrintRun menu = printRun(quizFile(numberedQuestions(13)), "ALGEBRA");
    environment = {{"SOURCE_DATE_EPOCH", "1700000000"}, {"PAPERSIZE", "letter"}};
    const std::string heading = "ANSWER KEY\r\nALGEBRA\r\nDATE 2023-11-14\r\n\r\n";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::pair<std::string, int>> files;  // each file and its pages (0: text)
        std::string note;
    } cases[] = {
        {{"-o", "test.pdf"},
         {{"test.pdf", 3}, {"test-KEY.pdf", 1}},
         "the test is in test.pdf, the key in test-KEY.pdf"},
        {{"-o", "T.TXT"}, {{"T.TXT", 0}, {"T-KEY.TXT", 0}}, "the test is in T.TXT, the key in T-KEY.TXT"},
        {{"-o", "plain"}, {{"plain", 0}, {"plain-KEY", 0}}, "the test is in plain, the key in plain-KEY"},
        {{"-o", "T.txt", "--key-output", "K.pdf"},
         {{"T.txt", 0}, {"K.pdf", 1}},
         "the test is in T.txt, the key in K.pdf"},
        {{"-o", "-", "--key-output", "K.txt"}, {{"K.txt", 0}}, "the test is in <stdout>, the key in K.txt"},
        {{"--what", "key", "-o", "KEY.PDF"}, {{"KEY.PDF", 1}}, ""},
        {{"--what", "test", "-o", "only.pdf"}, {{"only.pdf", 3}}, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--subject", "ALGEBRA"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Ran r = print(args);
        ASSERT_EQ(r.status, 0) << c.args[1] << r.err;
        EXPECT_EQ(r.err, c.note.empty() ? "" : "marvent: " + c.note + "\n");
        std::vector<std::string> expected = {"QUIZ.DAT"};
        for (const auto& [name, pages] : c.files) {
            expected.push_back(name);
            const std::string path = (dir / name).string();
            const bool key = name.find("K") != std::string::npos && name != "T.TXT";
            if (pages > 0) {
                EXPECT_EQ(pdfPageCount(path), pages) << name;
                const std::string text = pdfPageText(path, 1);
                EXPECT_EQ(text.find("QUESTION    ANSWER") != std::string::npos, key) << name;
                EXPECT_EQ(text.find("CIRCLE THE CORRECT ANSWER") != std::string::npos, !key) << name;
                if (key) {
                    EXPECT_NE(text.find("ANSWER KEY\nALGEBRA\nDATE 2023-11-14"), std::string::npos) << text;
                }
            } else {
                EXPECT_EQ(read(name), key ? heading + menu.key : menu.test) << name;
            }
        }
        if (c.args[1] == "-") {
            EXPECT_EQ(r.out, menu.test);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(entries(), expected) << c.args[1];
        for (const auto& [name, pages] : c.files) fs::remove(dir / name);
    }

    // The same bytes again; the PDF laid out for the paper and titled by the subject.
    ASSERT_EQ(print({"--subject", "ALGEBRA", "-o", "test.pdf"}).status, 0);
    const std::string first = read("test.pdf"), firstKey = read("test-KEY.pdf");
    ASSERT_EQ(print({"--subject", "ALGEBRA", "-o", "test.pdf"}).status, 0);
    EXPECT_EQ(read("test.pdf"), first);
    EXPECT_EQ(read("test-KEY.pdf"), firstKey);
    const std::string info = pdfInfo((dir / "test.pdf").string());
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           ALGEBRA\n"), std::string::npos) << info;
    EXPECT_NE(pdfInfo((dir / "test-KEY.pdf").string()).find("Title:           ALGEBRA, KEY\n"),
              std::string::npos);

    // Without SOURCE_DATE_EPOCH the key is dated by the question file's last change.
    environment.clear();
    const timespec times[2] = {{1600000000, 0}, {1600000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (dir / "QUIZ.DAT").c_str(), times, 0), 0);
    ASSERT_EQ(print({"-o", "d.txt"}).status, 0);
    EXPECT_TRUE(read("d-KEY.txt").starts_with("ANSWER KEY\r\nDATE 2020-09-13\r\n\r\nQUESTION"))
        << read("d-KEY.txt");
}

// Both files or neither: a key that cannot be written leaves no test either; one file cannot be both.
TEST_F(PrintCommand, BothFilesOrNeither) {
    write("QUIZ.DAT", quizFile(numberedQuestions(3)));
    write("T.txt", "old test");
    const Ran missing = print({"-o", "T.txt", "--key-output", "no/such/K.txt"});
    EXPECT_EQ(missing.status, 3) << missing.err;
    EXPECT_NE(missing.err.find("no/such/K.txt"), std::string::npos) << missing.err;
    EXPECT_EQ(read("T.txt"), "old test");
    const Ran same = print({"-o", "T.txt", "--key-output", "./T.txt"});
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.err, "marvent: ./T.txt and T.txt are one file\n");
    EXPECT_EQ(print({"--what", "key", "--key-output", "K.txt"}).status, 2);
    EXPECT_EQ(entries(), (std::vector<std::string>{"QUIZ.DAT", "T.txt"}));

    // Standard output, a FIFO and a device take one stream; a file or a new name takes files.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    EXPECT_TRUE(isStreamOutput(*context(), "-"));
    EXPECT_TRUE(isStreamOutput(*context(), "pipe"));
    EXPECT_TRUE(isStreamOutput(*context(), "/dev/null"));
    EXPECT_FALSE(isStreamOutput(*context(), "T.txt"));
    EXPECT_FALSE(isStreamOutput(*context(), "new.pdf"));
    EXPECT_EQ(keyFileName("dir.d/T"), "dir.d/T-KEY");
    EXPECT_EQ(keyFileName(".hidden"), ".hidden-KEY");
    EXPECT_EQ(keyFileName("a/b.c.pdf"), "a/b.c-KEY.pdf");
}

// Every fault is told with its exit status, and nothing is written.
TEST_F(PrintCommand, FaultsAreToldAndNothingIsWritten) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> environment;
        bool quizFile;
        int status;
        std::string err;
    } cases[] = {
        {{"-o", "out.pdf"}, {}, false, 1, "marvent: QUIZ.DAT: no such file\n"},
        {{"-f", "OTHER.DAT"}, {}, true, 1, "marvent: OTHER.DAT: no such file\n"},
        {{"--subject",
          "A\xC5\x81"
          "B\tC"},
         {},
         true,
         1,
         "marvent: --subject:1:2: U+0141 '\xC5\x81' cannot be printed (--fold=letters writes L)\n"
         "marvent: --subject:1:4: U+0009 cannot be printed\n"},
        {{"--subject", std::string(256, 'S')},
         {},
         true,
         2,
         "marvent: --subject: at most 255 characters, not 256\n"},
        {{"-o", "out.pdf"},
         {{"PAPERSIZE", "bogus"}, {"SOURCE_DATE_EPOCH", "soon"}},
         true,
         2,
         "marvent: unknown paper size 'bogus' (PAPERSIZE or the system's paper file)\n"
         "marvent: SOURCE_DATE_EPOCH is not a number of seconds since 1970: 'soon'\n"},
        {{"--what", "answers"}, {}, true, 2, "marvent: print: --what: answers not in {test,key,both}\n"},
        {{"extra"}, {}, true, 2, ""},
    };
    for (const Case& c : cases) {
        fs::remove(dir / "QUIZ.DAT");
        if (c.quizFile) write("QUIZ.DAT", quizFile(numberedQuestions(2)));
        environment = c.environment;
        const Ran r = print(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[0] << r.err;
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(entries(), c.quizFile ? std::vector<std::string>{"QUIZ.DAT"} : std::vector<std::string>{});
    }

    // QUIZ.DAT locked by a program that changes it.
    write("QUIZ.DAT", quizFile(numberedQuestions(2)));
    std::unique_ptr<File> held;
    ASSERT_EQ(files->openExisting("QUIZ.DAT", LockKind::Exclusive, held), 0);
    const Ran locked = print({"-o", "out.txt"});
    EXPECT_EQ(locked.status, 3);
    EXPECT_EQ(locked.err, "marvent: QUIZ.DAT is in use by another MARVENT\n");
    EXPECT_EQ(entries(), std::vector<std::string>{"QUIZ.DAT"});
}

}  // namespace
}  // namespace marvent::test
