// The printer destination: files get UTF-8 with CR LF and no raw control codes, devices the code page
// 437 bytes with blanks for the control codes, commands the stream on their input; failures are "Device
// unavailable" or "Device fault". Files and commands get a form feed before a new sheet, devices nothing; a
// failing command shows before the paper prompt.
#include "platform/printer_destination.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/fatal_error.h"
#include "tests/support/new_files.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;

class PrinterDestinationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);  // as the program does: a command that stops reading is a write error
        dir = test::makeTempDir("marvent-printer");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string contents(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(PrinterDestinationTest, AFileGetsUtf8WithCrLfAndNoRawControlCodes) {
    PrinterDestination p((dir / "out.txt").string());
    EXPECT_EQ(p.write("A\xC4\xB3"), ErrorCode::None);
    EXPECT_EQ(p.lineEnd(), ErrorCode::None);
    EXPECT_EQ(p.write(std::string("\x01\x09\x0c\x00|", 5)), ErrorCode::None);
    EXPECT_EQ(p.lineEnd(), ErrorCode::None);
    EXPECT_EQ(p.write("x\ry\n\r\n"),
              ErrorCode::None);  // CR and LF of the printed text are characters, a pair too
    EXPECT_EQ(p.finishRun(), ErrorCode::None);
    EXPECT_EQ(contents(dir / "out.txt"),
              "A\xE2\x94\x80\xE2\x94\x82\r\n"
              "\xE2\x98\xBA\xE2\x97\x8B\xE2\x99\x80 |\r\n"
              "x\xE2\x99\xAAy\xE2\x97\x99\xE2\x99\xAA\xE2\x97\x99");
}

TEST_F(PrinterDestinationTest, AFileIsOpenedAtTheFirstByteAndReplacedByEachRun) {
    const fs::path out = dir / "out.txt";
    PrinterDestination p(out.string());
    EXPECT_EQ(p.finishRun(), ErrorCode::None);
    EXPECT_FALSE(fs::exists(out)) << "a run that printed nothing leaves no file";
    p.write(std::string(20000, 'a'));
    EXPECT_EQ(p.flush(), ErrorCode::None);
    EXPECT_EQ(fs::file_size(out), 20000u) << "flushed before the run ends";
    p.finishRun();
    p.write("b");
    p.finishRun();
    EXPECT_EQ(contents(out), "b");
}

TEST_F(PrinterDestinationTest, TheDefaultIsPrintoutTxtInTheCurrentDirectory) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    PrinterDestination p("");
    p.write("hi");
    p.lineEnd();
    p.finishRun();
    fs::current_path(before);
    EXPECT_EQ(contents(dir / "PRINTOUT.TXT"), "hi\r\n");
}

TEST_F(PrinterDestinationTest, DestinationsThatCannotBeOpenedAreUnavailable) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir / "folder.pdf");
    for (const std::string& destination :
         {(dir / "missing" / "out.txt").string(), dir.string(), (dir / "fifo").string(),
          std::string("/dev/tty"), std::string("|"), std::string("|   "),
          (dir / "missing" / "out.pdf").string(), (dir / "folder.pdf").string()}) {
        PrinterDestination p(destination);
        EXPECT_EQ(p.write("x"), ErrorCode::DeviceUnavailable) << destination;
        EXPECT_EQ(p.write("y"), ErrorCode::None) << "reported once: " << destination;
        EXPECT_EQ(p.finishRun(), ErrorCode::None) << destination;
    }
}

// A raw device gets code page 437 bytes; control codes from the data go out as blanks (a CR LF pair of
// the data too), line ends as CR LF.
TEST_F(PrinterDestinationTest, ACharacterDeviceGetsCodePageBytesWithDataControlCodesBlanked) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string slave = ptsname(master);
    {
        const int s = open(slave.c_str(), O_RDWR | O_NOCTTY);
        termios t{};
        tcgetattr(s, &t);
        cfmakeraw(&t);
        tcsetattr(s, TCSANOW, &t);
        PrinterDestination p(slave);
        EXPECT_EQ(p.write(std::string("\xC4\x01\x1B\x0C\x7F\r\r\n\n\0A", 11)), ErrorCode::None);
        EXPECT_EQ(p.lineEnd(), ErrorCode::None);
        EXPECT_EQ(p.finishRun(), ErrorCode::None);
        close(s);
    }
    char buf[16];
    const ssize_t n = read(master, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "\xC4         A\r\n");

    // A new sheet sends nothing: a real printer's paper is set by hand.
    {
        PrinterDestination p(slave);
        const int s = open(slave.c_str(), O_RDWR | O_NOCTTY);
        EXPECT_EQ(p.write("T"), ErrorCode::None);
        EXPECT_EQ(p.lineEnd(), ErrorCode::None);
        EXPECT_EQ(p.newSheet(), ErrorCode::None);
        EXPECT_EQ(p.write("K"), ErrorCode::None);
        EXPECT_EQ(p.finishRun(), ErrorCode::None);
        close(s);
    }
    const ssize_t m = read(master, buf, sizeof buf);
    EXPECT_EQ(std::string(buf, m > 0 ? static_cast<std::size_t>(m) : 0), "T\r\nK");
    close(master);

    PrinterDestination full("/dev/full");
    EXPECT_EQ(full.write("x"), ErrorCode::None);
    EXPECT_EQ(full.flush(), ErrorCode::DeviceFault) << "a device that fails the write";
    EXPECT_EQ(full.finishRun(), ErrorCode::None) << "reported once";
}

TEST_F(PrinterDestinationTest, ACommandReceivesTheStreamAndItsFailureIsADeviceFault) {
    const fs::path out = dir / "piped.txt";
    PrinterDestination ok("|cat > '" + out.string() + "'");
    EXPECT_EQ(ok.write("Q\xC4"), ErrorCode::None);
    EXPECT_EQ(ok.lineEnd(), ErrorCode::None);
    EXPECT_EQ(ok.finishRun(), ErrorCode::None);
    EXPECT_EQ(contents(out), "Q\xE2\x94\x80\r\n");

    PrinterDestination failing("|cat >/dev/null; exit 3");
    EXPECT_EQ(failing.write("x"), ErrorCode::None);
    EXPECT_EQ(failing.finishRun(), ErrorCode::DeviceFault);

    // A command the shell cannot find or run is unavailable, whenever its failure shows.
    PrinterDestination missing("|no-such-command-here");
    const ErrorCode w = missing.write(std::string(100000, 'x'));
    const ErrorCode f = missing.finishRun();
    EXPECT_TRUE(w == ErrorCode::DeviceUnavailable || f == ErrorCode::DeviceUnavailable)
        << static_cast<int>(w) << " " << static_cast<int>(f);
}

// The key begins on a new sheet: a file and a command get one form feed between the test and the key.
TEST_F(PrinterDestinationTest, AFileOrACommandGetsAFormFeedForANewSheet) {
    const fs::path file = dir / "out.txt", piped = dir / "piped.txt";
    for (const std::string& name : {file.string(), "|cat > '" + piped.string() + "'"}) {
        PrinterDestination p(name);
        EXPECT_EQ(p.write("TEST"), ErrorCode::None);
        EXPECT_EQ(p.lineEnd(), ErrorCode::None);
        EXPECT_EQ(p.endPage(), ErrorCode::None);  // the layout's page break ends a page, not a sheet
        EXPECT_EQ(p.settle(), ErrorCode::None);
        EXPECT_EQ(p.newSheet(), ErrorCode::None);
        EXPECT_EQ(p.write("KEY\x0C"), ErrorCode::None);  // a form feed of the data stays its glyph
        EXPECT_EQ(p.lineEnd(), ErrorCode::None);
        EXPECT_EQ(p.finishRun(), ErrorCode::None);
    }
    EXPECT_EQ(contents(file), "TEST\r\n\fKEY\xE2\x99\x80\r\n");
    EXPECT_EQ(contents(piped), contents(file));
}

// A PDF is made at the end of the run, beside the file it replaces: where a link leads, with its
// permissions. The key goes to a PDF of its own beside the named file, headed as a key.
TEST_F(PrinterDestinationTest, APdfReplacesTheFileALinkNamesAndKeepsItsPermissions) {
    const fs::path real = dir / "real.pdf", link = dir / "test.pdf";
    std::ofstream(real) << "old";
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("real.pdf", link);
    PrinterDestination p(link.string());
    EXPECT_EQ(p.beginRun("TITLE"), ErrorCode::None);
    EXPECT_EQ(p.write("PAGE ONE"), ErrorCode::None);
    EXPECT_EQ(p.lineEnd(), ErrorCode::None);
    EXPECT_EQ(p.newSheet(), ErrorCode::None);
    EXPECT_EQ(p.write("KEY"), ErrorCode::None);
    EXPECT_EQ(p.flush(), ErrorCode::None);
    EXPECT_EQ(contents(real), "old") << "nothing of the new document before the run ends";
    EXPECT_EQ(p.finishRun(), ErrorCode::None);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(contents(real).starts_with("%PDF-"));
    EXPECT_EQ(fs::status(real).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_FALSE(test::hasNewFile(dir / "real.pdf"));
    const std::string test = test::pdfPageText(real.string(), 1),
                      key = test::pdfPageText((dir / "test-KEY.pdf").string(), 1);
    EXPECT_NE(test.find("PAGE ONE"), std::string::npos);
    EXPECT_EQ(test.find("KEY"), std::string::npos) << test;
    EXPECT_EQ(test::pdfPageCount((dir / "test-KEY.pdf").string()), 1);
    EXPECT_TRUE(key.starts_with("ANSWER KEY\nTITLE\nDATE ")) << key;
    EXPECT_NE(key.find("\nKEY"), std::string::npos) << key;
}

// Once the test is written, a command that could not start, has failed or has stopped reading is reported
// at once; one still reading is waited for when the run ends.
TEST_F(PrinterDestinationTest, ACommandThatFailsIsReportedWhenTheTestHasBeenWritten) {
    struct Case {
        std::string command;
        ErrorCode settled;
    } cases[] = {
        {"|no-such-command-here", ErrorCode::DeviceUnavailable},
        {"|false", ErrorCode::DeviceFault},
        {"|exit 3", ErrorCode::DeviceFault},
        {"|exec 0<&-; sleep 2", ErrorCode::DeviceFault},  // stops reading and goes on running
        {"|true", ErrorCode::DeviceFault},                // ends without reading the printout
    };
    for (const Case& c : cases) {
        PrinterDestination p(c.command);
        const auto start = std::chrono::steady_clock::now();
        const ErrorCode w = p.write("x");
        p.lineEnd();
        const ErrorCode settled = p.settle();
        EXPECT_EQ(w == ErrorCode::None ? settled : w, c.settled) << c.command;
        EXPECT_EQ(p.newSheet(), ErrorCode::None) << "reported once: " << c.command;
        EXPECT_EQ(p.finishRun(), ErrorCode::None) << "reported once: " << c.command;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500))
            << "neither the check nor the end waits for a command that failed: " << c.command;
    }

    // Still reading after the grace time: no failure yet; its end is waited for and judged then.
    const fs::path out = dir / "late.txt";
    PrinterDestination slow("|sleep 0.4; cat > '" + out.string() + "'; exit 4");
    EXPECT_EQ(slow.write("LATE"), ErrorCode::None);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(slow.settle(), ErrorCode::None);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_EQ(slow.finishRun(), ErrorCode::DeviceFault);
    EXPECT_EQ(contents(out), "LATE");
}

}  // namespace
}  // namespace marvent
