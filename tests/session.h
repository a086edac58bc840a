// The headless session harness: the whole program from its entry, with a scripted keyboard, a fake clock,
// a captured printer and a temporary working directory. A script's keys are typed when the program waits
// for a key; keys marked busy are typed while it works (at its next checkpoint). When the script runs out
// the session stops where the program waits, and the test looks at the screen, the files and the printer.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/services.h"
#include "shell/program.h"
#include "tests/faulty_file_system.h"

namespace marvent::test {

inline constexpr Key kEnter = Key::character('\r');
inline constexpr Key kEsc = Key::character(27);
inline constexpr Key kUp = Key::extendedKey(scan::kUp);
inline constexpr Key kDown = Key::extendedKey(scan::kDown);
inline constexpr Key kLeft = Key::extendedKey(scan::kLeft);
inline constexpr Key kRight = Key::extendedKey(scan::kRight);
inline constexpr Key kF5 = Key::extendedKey(scan::kF5);
inline constexpr Key kF10 = Key::extendedKey(scan::kF10);

// Advances by `step` seconds at every reading, wrapping at midnight.
class FakeClock : public Clock {
public:
    float now = 36000.0f;
    float step = 0.05f;
    int readings = 0;
    float secondsSinceMidnight() override;
};

class CapturedPrinter : public PrinterSink {
public:
    std::string bytes;      // everything the stream sent
    std::string flushed;    // what had reached the destination at the last flush
    int runs = 0;           // print runs finished
    int failWith = 0;       // an error code that every write returns, once set
    PrinterSink* copyTo = nullptr;  // also gets every call, when set (a real destination)
    std::string title;              // of the last run begun
    std::vector<std::size_t> pageEnds;  // the length of `bytes` at each end of a page
    std::vector<std::size_t> sheets;    // ... and at each new sheet
    int settles = 0;
    int write(std::string_view b) override;
    int lineEnd() override;  // CR LF in `bytes`
    int flush() override;
    int finishRun() override;
    int beginRun(std::string_view t) override;
    int endPage() override;
    int newSheet() override;
    int settle() override;
};

class TestDisplay : public Display {
public:
    int presents = 0;
    int beeps = 0;
    std::function<void(const Screen&)> onPresent;  // sees the screen at every present (during pauses too)
    void present(const Screen& screen) override {
        ++presents;
        if (onPresent) onPresent(screen);
    }
    void beep() override { ++beeps; }
};

class Session {
public:
    static constexpr int kWaiting = -1;  // run() stopped because the script ran out

    Session();
    // A session in an existing directory, which it leaves in place (two programs on one QUIZ.DAT).
    explicit Session(const std::filesystem::path& directory);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Script steps, in order.
    Session& key(Key k);
    Session& type(std::string_view text);      // each byte as an ordinary key
    Session& line(std::string_view text);      // the text, then Enter
    // Typed while busy, after that many more checkpoints (or waits within a pause).
    Session& busy(Key k, int checkpoints = 0);
    // An end requested while busy, as the platform requests one for a signal (endOnTerminate for SIGTERM,
    // endOnHangup for SIGHUP), after that many more checkpoints.
    Session& busy(Action request, int checkpoints = 0);
    Session& then(std::function<void(Session&)> check);  // runs when the program next waits for a key
    // The title question answered: "Y" for the colour screens, "N" for black and white.
    Session& start(bool colour = true);

    // Runs the program from its entry. Returns the exit status, or kWaiting.
    int run();
    int run(Action first);

    Program& program() { return *program_; }
    const Screen& screen() const { return program_->console.screen(); }
    std::string row(int r) const;                      // 80 characters
    std::string text(int r, int c, int length) const;  // part of a row
    const Cell& cell(int r, int c) const { return screen().cell(r, c); }
    std::string dump() const;  // 25 numbered lines, for failure messages

    std::filesystem::path dir() const { return dir_; }
    std::filesystem::path file(const std::string& name) const { return dir_ / name; }
    // The session's file system: the real one of the temporary directory, with a log and injected faults.
    FaultyFileSystem& files() { return *files_; }
    std::string readFile(const std::string& name) const;
    static std::string readBytes(const std::filesystem::path& path);
    void writeFile(const std::string& name, const std::string& bytes) const;

    FakeClock clock;
    CapturedPrinter printer;
    TestDisplay display;
    // Deepest and shallowest stack addresses seen at key waits (to show that continuations unwind).
    std::uintptr_t stackLow = UINTPTR_MAX, stackHigh = 0;
    long waits = 0;

private:
    struct Step {
        enum Kind { Type, Busy, Check } kind;
        Key key{};
        int countdown = 0;
        Action request = nullptr;  // a Busy step that requests this instead of typing a key
        std::function<void(Session&)> check;
    };
    void onIdle(WaitKind kind);
    void onBusy();
    void typeBusyKeys();

    void openFiles();

    std::filesystem::path dir_;
    bool ownsDir_ = true;
    std::unique_ptr<FileSystem> realFiles_;
    std::unique_ptr<FaultyFileSystem> files_;
    std::unique_ptr<Program> program_;
    std::deque<Step> script_;
};

// A record of 640 bytes built from its fields (text fields blank-filled, cut to their widths).
std::string questionRecord(const std::vector<std::string>& lines, char answer, std::int16_t master,
                           std::string reference = "   ", char studentAnswer = ' ');
// Record 1 as the program writes it; fields 7 to 12 blank.
std::string headerRecord(std::int16_t endRecord, std::int16_t gradeCount = 0, std::string studentName = "",
                         std::int16_t gradeValue = 0, std::string headerText = "     ");
// An end record at record `number`: "0", blanks, `number` + 1 in field 2, fields 3 to 12 blank.
std::string endOfListRecord(std::int16_t number);

}  // namespace marvent::test
