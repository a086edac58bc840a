/*
 * Runs the whole program inside a test, without a person at the keyboard. The test first queues
 * steps: keys, keys or actions that arrive while the program is busy, and checks. run() then
 * installs two hooks, and the program itself pulls the steps: the idle hook when it waits, the
 * busy hook at its checkpoints. When it waits for a key and the script is empty, an exception
 * unwinds it and run() returns kWaiting, with the screen, printer and files left for inspection.
 * The clock and printer are fakes that record what the program did with them.
 */
#include "tests/support/session.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "menu/main_menu.h"
#include "menu/title_screen.h"
#include "tests/support/temp_dir.h"

namespace marvent::test {

namespace {
// Thrown by onIdle through the running program and caught in run().
struct ScriptExhausted {};
}  // namespace

float FakeClock::secondsSinceMidnight() {
    ++readings;
    float t = now;
    now += step;
    // One subtraction is enough for a step shorter than a day: from 86399.5 with a step of 1 the
    // next reading is 0.5.
    if (now >= 86400.0f) now -= 86400.0f;
    return t;
}

ErrorCode CapturedPrinter::write(std::string_view b) {
    // A failing printer records nothing, so `bytes` holds only output that was accepted here.
    if (failWith != ErrorCode::None) return failWith;
    bytes += b;
    return copyTo ? copyTo->write(b) : ErrorCode::None;
}

ErrorCode CapturedPrinter::lineEnd() {
    if (failWith != ErrorCode::None) return failWith;
    bytes += "\r\n";
    return copyTo ? copyTo->lineEnd() : ErrorCode::None;
}

ErrorCode CapturedPrinter::flush() {
    flushed = bytes;
    if (copyTo) copyTo->flush();
    return failWith;
}

ErrorCode CapturedPrinter::finishRun() {
    flushed = bytes;
    ++runs;
    return copyTo ? copyTo->finishRun() : ErrorCode::None;
}

ErrorCode CapturedPrinter::beginRun(std::string_view t) {
    title = t;
    return copyTo ? copyTo->beginRun(t) : ErrorCode::None;
}

ErrorCode CapturedPrinter::endPage() {
    // Page ends, like sheets, are kept as offsets into `bytes`, so a test can cut the output at
    // them.
    pageEnds.push_back(bytes.size());
    return copyTo ? copyTo->endPage() : ErrorCode::None;
}

ErrorCode CapturedPrinter::newSheet() {
    sheets.push_back(bytes.size());
    return copyTo ? copyTo->newSheet() : ErrorCode::None;
}

ErrorCode CapturedPrinter::settle() {
    ++settles;
    flushed = bytes;
    if (failWith != ErrorCode::None) return failWith;
    return copyTo ? copyTo->settle() : ErrorCode::None;
}

Session::Session() {
    dir_ = makeTempDir("marvent-session");
    openFiles();
}

Session::Session(const std::filesystem::path& directory) : dir_(directory), ownsDir_(false) {
    openFiles();
}

Session::Session(FileSystem& files) : ownsDir_(false) {
    // The file system is the caller's; there is no directory to create or remove.
    files_ = std::make_unique<FaultyFileSystem>(files);
    program_ = std::make_unique<Program>(Services{display, clock, printer, *files_}, showMainMenu);
}

void Session::openFiles() {
    realFiles_ = openWorkingDirectory(dir_.string());
    files_ = std::make_unique<FaultyFileSystem>(*realFiles_);
    program_ = std::make_unique<Program>(Services{display, clock, printer, *files_}, showMainMenu);
}

Session::~Session() {
    // The program goes first, before the directory it works in is deleted.
    program_.reset();
    if (!ownsDir_) return;
    std::error_code ignored;
    // The error code form reports a failure without throwing, which would end the process from a
    // destructor.
    std::filesystem::remove_all(dir_, ignored);
}

Session& Session::key(Key k) {
    script_.push_back({Step::Type, k, 0, nullptr, {}});
    return *this;
}

Session& Session::type(std::string_view text) {
    for (char c : text) key(Key::character(static_cast<std::uint8_t>(c)));
    return *this;
}

Session& Session::line(std::string_view text) {
    return type(text).key(kEnter);
}

Session& Session::busy(Key k, int checkpoints) {
    script_.push_back({Step::Busy, k, checkpoints, nullptr, {}});
    return *this;
}

Session& Session::busy(Action request, int checkpoints) {
    script_.push_back({Step::Busy, {}, checkpoints, request, {}});
    return *this;
}

Session& Session::then(std::function<void(Session&)> check) {
    script_.push_back({Step::Check, {}, 0, nullptr, std::move(check)});
    return *this;
}

Session& Session::start(bool colour) {
    return key(Key::character(colour ? 'Y' : 'N'));
}

// Busy keys at the front of the script are typed now, or after their countdown of checkpoints.
void Session::typeBusyKeys() {
    while (!script_.empty() && script_.front().kind == Step::Busy) {
        Step& s = script_.front();
        // A countdown of 2 lets two calls pass and delivers the key on the third. Attention has to
        // be requested again each time to get the next call.
        if (s.countdown > 0) {
            --s.countdown;
            program_->console.traps().requestAttention();
            return;
        }
        // Copied out first, because pop_front destroys the step that `s` refers to.
        const Key k = s.key;
        const Action request = s.request;
        script_.pop_front();
        if (request)
            program_->console.traps().requestAction(request);
        else
            program_->console.keys().push(k);
    }
}

void Session::onBusy() {
    typeBusyKeys();
}

void Session::onIdle(WaitKind kind) {
    int here = 0;
    // The address of a local variable marks how deep the stack is at this wait; the lowest and
    // highest marks show whether it grows over a long session.
    auto addr = reinterpret_cast<std::uintptr_t>(&here);
    stackLow = std::min(stackLow, addr);
    stackHigh = std::max(stackHigh, addr);
    ++waits;
    // Checks run one after another while the program stays in the same wait; the loop ends with a
    // typed key, a busy step, a pause or an empty script.
    for (;;) {
        if (!script_.empty() && script_.front().kind == Step::Busy) {
            // A pause counts down like a checkpoint; a key wait cannot go on without the key.
            if (kind == WaitKind::Key) script_.front().countdown = 0;
            typeBusyKeys();
            return;
        }
        if (kind == WaitKind::Pause) return;  // the fake clock moves on at the next reading
        if (script_.empty()) throw ScriptExhausted{};
        // The step leaves the queue before its check runs, so a check may add steps to the script
        // itself.
        Step s = std::move(script_.front());
        script_.pop_front();
        if (s.kind == Step::Check) {
            s.check(*this);
            continue;
        }
        program_->console.keys().push(s.key);
        // A busy key right behind this one counts its checkpoints from now on.
        if (!script_.empty() && script_.front().kind == Step::Busy)
            program_->console.traps().requestAttention();
        return;
    }
}

int Session::run() {
    return run(nullptr);
}

int Session::run(Action first) {
    KeyInput& keys = program_->console.keys();
    keys.idleHook = [this](WaitKind kind) { onIdle(kind); };
    program_->console.traps().setBusyHook([this] { onBusy(); });
    // A busy step at the very front has no key before it to request attention, so it is done here.
    if (!script_.empty() && script_.front().kind == Step::Busy) program_->console.traps().requestAttention();
    try {
        return runProgram(*program_, first ? first : titleScreen);
    } catch (const ScriptExhausted&) {
        // The program object is still there after the unwinding, so tests can look at its console
        // and records.
        return kWaiting;
    }
}

std::string Session::row(int r) const {
    return screen().rowText(r);
}

std::string Session::text(int r, int c, int length) const {
    // Columns count from 1, while substr counts from 0.
    return row(r).substr(c - 1, length);
}

std::string Session::dump() const {
    std::ostringstream out;
    out << "\n";
    for (int r = 1; r <= kRows; ++r) {
        std::string line = row(r);
        // Control characters and bytes from 127 up become '#', which keeps the columns of the dump
        // aligned.
        for (char& ch : line)
            if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) >= 127) ch = '#';
        out << (r < 10 ? " " : "") << r << "|" << line << "|\n";
    }
    out << "cursor " << screen().cursorRow() << "," << screen().cursorColumn() << "\n";
    return out.str();
}

std::string Session::readFile(const std::string& name) const {
    return readBytes(file(name));
}

std::string Session::readBytes(const std::filesystem::path& path) {
    // A file that cannot be opened reads as empty, so the result does not tell a missing file from
    // an empty one.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Session::writeFile(const std::string& name, const std::string& bytes) const {
    // Replaces the old contents; the stream closes on return, so the bytes are handed over before
    // the program next reads the file.
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace marvent::test
