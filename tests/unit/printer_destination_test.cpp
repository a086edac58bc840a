// The printer destination: files get UTF-8 with CR LF and no raw control codes, devices the code page
// 437 bytes with blanks for the control codes, commands the stream on their input; failures are "Device unavailable" or "Device fault".
#include "platform/printer_destination.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "console/fatal_error.h"

namespace marvent {
namespace {

namespace fs = std::filesystem;

class PrinterDestinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        signal(SIGPIPE, SIG_IGN);  // as the program does: a command that stops reading is a write error
        std::string pattern = (fs::temp_directory_path() / "marvent-printer-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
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
    EXPECT_EQ(p.write("x\ry\n\r\n"), ErrorCode::None);  // CR and LF of the printed text are characters, a pair too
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
    for (const std::string& destination : {(dir / "missing" / "out.txt").string(), dir.string(), (dir / "fifo").string(),
                                   std::string("/dev/tty"), std::string("|"), std::string("|   ")}) {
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

    PrinterDestination missing("|no-such-command-here");
    const ErrorCode w = missing.write(std::string(100000, 'x'));
    const ErrorCode f = missing.finishRun();
    EXPECT_TRUE(w == ErrorCode::DeviceFault || f == ErrorCode::DeviceFault)
        << static_cast<int>(w) << " " << static_cast<int>(f);
}

}  // namespace
}  // namespace marvent
