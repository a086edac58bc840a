/*
 * Joins the screen, the keys, the clock, the display and the printer behind one object. Drawing
 * calls change screen_ and then pass a checkpoint, while present and waitForInput hand screen_ to
 * the display. Files and printer output are settled before a key is looked for, so a wait does not
 * hold back earlier output.
 */
#include "console/console.h"

#include "console/fatal_error.h"
#include "console/line_editor.h"

namespace marvent {

Console::Console(Display& display, Clock& clock, PrinterSink& printerSink)
    : display_(display), clock_(clock), printer_(*this, printerSink) {}

void Console::moveTo(int row, int column) {
    // Positions count from 1, so row kRows is still accepted and row 0 is a fatal error.
    if (row < 1 || row > kRows || column < 1 || column > kColumns)
        fatalError(*this, ErrorCode::IllegalFunctionCall);
    screen_.moveTo(row, column);
    checkpoint();
}

void Console::setColours(int fg, int bg) {
    screen_.setColours(fg, bg);
    checkpoint();
}

void Console::setColours(int fg, int bg, int border) {
    screen_.setColours(fg, bg, border);
    checkpoint();
}

void Console::clearScreen() {
    screen_.clearScreen();
    checkpoint();
}

void Console::hideKeyLabels() {
    screen_.hideKeyLabels();
    checkpoint();
}

void Console::write(std::string_view text) {
    screen_.write(text);
    checkpoint();
}

void Console::writeLine(std::string_view text) {
    screen_.writeLine(text);
    checkpoint();
}

void Console::writeAt(int row, int column, std::string_view text) {
    // Two checkpoints are passed on the way, one after the move and one after the text.
    moveTo(row, column);
    write(text);
}

void Console::writeLineAt(int row, int column, std::string_view text) {
    moveTo(row, column);
    writeLine(text);
}

void Console::nextZone() {
    screen_.nextZone();
    checkpoint();
}

void Console::settle() {
    if (syncFiles) syncFiles();
    printer_.flush();
}

void Console::present() {
    settle();
    display_.present(screen_);
}

// Waits at most once, and only when no key was typed ahead; the result is empty if that wait ends
// without a key, as a trap can make it do.
std::optional<Key> Console::pollKey() {
    settle();
    auto k = keys_.tryPop();
    if (!k) {
        waitForInput(true);
        k = keys_.tryPop();
    }
    checkpoint();
    return k;
}

void Console::waitForInput(bool wakeOnTrap) {
    if (!tick) {
        display_.present(screen_);
        keys_.waitForKey(wakeOnTrap);
        return;
    }
    // tick runs before the screen is presented, so that what it changes is shown in this round;
    // its result limits the wait. Without a tick the wait has no time limit.
    const double next = tick();
    display_.present(screen_);
    keys_.waitForKeyFor(next, wakeOnTrap);
}

Key Console::nextKey() {
    settle();  // also when a key was typed ahead: what was written is on disk before a key is taken
    for (;;) {
        if (auto k = keys_.tryPop()) return *k;
        waitForInput(false);  // the files and the printer were settled above
        // Without a key, only a forced action (a signal's orderly end) ends the wait; trap presses wait
        // for the checkpoint after the key.
        if (auto k = keys_.tryPop()) return *k;
        traps().fireForced();
    }
}

Key Console::waitKey() {
    // The key is taken before the checkpoint, so traps held back during the wait are dealt with
    // before the caller gets the key.
    const Key k = nextKey();
    checkpoint();
    return k;
}

float Console::secondsSinceMidnight() {
    float t = clock_.secondsSinceMidnight();
    checkpoint();
    return t;
}

void Console::pause(float seconds) {
    const float start = secondsSinceMidnight();
    for (;;) {
        float elapsed = secondsSinceMidnight() - start;
        // From a start of 86390, a reading of 5 gives -86385, which becomes 15 seconds. Only times
        // of day are compared, so a pause has to be shorter than a day.
        if (elapsed < 0) elapsed += 86400.0f;  // the clock went past midnight
        if (elapsed >= seconds) return;
        present();
        // A trap may end this wait early; the loop then measures again from start and waits only
        // for what is left.
        keys_.waitForTrap(seconds - elapsed);
        checkpoint();
    }
}

void Console::beep() {
    display_.beep();
}

std::string Console::readLine(std::string_view prompt) {
    return readLineOn(*this, prompt);
}

Value Console::readValue(std::string_view prompt, ValueKind kind) {
    return readValueOn(*this, prompt, kind);
}

}  // namespace marvent
