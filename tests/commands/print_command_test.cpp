// marvent print: the menu's printout without the console, for every question of the file; text on
// standard output or in a file, a PDF for an output named *.pdf; every fault told, nothing written then.
#include "commands/print_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "commands/commands.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/print_session.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {
namespace {

namespace fs = std::filesystem;

struct Ran {
    int status = 0;
    std::string out, err;
};

class PrintCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = makeTempDir("marvent-printcmd");
        files = openWorkingDirectory(dir.string());
    }
    void TearDown() override { fs::remove_all(dir); }

    Ran print(std::vector<std::string> args) {
        args.insert(args.begin(), {"marvent", "print"});
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        CommandContext context{in, out, err, *files, [this](const std::string& name) {
                                   const auto it = environment.find(name);
                                   return it == environment.end() ? std::string() : it->second;
                               }};
        Ran r;
        r.status = runCommand(static_cast<int>(argv.size()), argv.data(), context);
        r.out = out.str();
        r.err = err.str();
        return r;
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> entries() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
    std::unique_ptr<FileSystem> files;
    std::map<std::string, std::string> environment;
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
    EXPECT_EQ(print({"--subject", "ALGEBRA", "-o", "out.txt"}).out, "");
    EXPECT_EQ(read("out.txt"), both.out);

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

TEST_F(PrintCommand, APdfHasTheTestsPagesAndTheKeysOnPagesOfTheirOwn) {
    write("QUIZ.DAT", quizFile(numberedQuestions(13)));
    environment = {{"SOURCE_DATE_EPOCH", "1700000000"}, {"PAPERSIZE", "letter"}};
    ASSERT_EQ(print({"--subject", "ALGEBRA", "-o", "test.pdf"}).status, 0);
    const std::string first = read("test.pdf");
    const std::string path = (dir / "test.pdf").string();
    EXPECT_EQ(pdfPageCount(path), 4);
    const std::string info = pdfInfo(path);
    EXPECT_NE(info.find("Page size:       612 x 792 pts (letter)"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           ALGEBRA\n"), std::string::npos) << info;
    EXPECT_NE(pdfPageText(path, 4).find("QUESTION"), std::string::npos);
    ASSERT_EQ(print({"--subject", "ALGEBRA", "-o", "test.pdf"}).status, 0);
    EXPECT_EQ(read("test.pdf"), first) << "the same bytes again";
    EXPECT_EQ(entries(), (std::vector<std::string>{"QUIZ.DAT", "test.pdf"}));

    ASSERT_EQ(print({"--what", "key", "-o", "KEY.PDF"}).status, 0);
    EXPECT_EQ(pdfPageCount((dir / "KEY.PDF").string()), 1);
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
