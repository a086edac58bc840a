// The console services under every screen, key and printed line. Every operation changes the screen
// model (or reads a key, the clock, the printer) and then makes a checkpoint, so a trapped key acts
// between any two steps of the program and never inside one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_input.h"
#include "console/printer.h"
#include "console/screen.h"
#include "console/services.h"
#include "console/value_parser.h"

namespace marvent {

class Console {
  public:
    Console(Display& display, Clock& clock, PrinterSink& printerSink);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    void moveTo(int row, int column);
    void setColours(int fg, int bg);
    void setColours(int fg, int bg, int border);
    void clearScreen();
    void hideKeyLabels();
    void write(std::string_view text);
    void writeLine(std::string_view text = {});
    // moveTo, then write or writeLine: the two steps a screen is drawn with.
    void writeAt(int row, int column, std::string_view text);
    void writeLineAt(int row, int column, std::string_view text);
    void nextZone();

    // The key waiting, or none (after sleeping until one arrives or a trap press is pending).
    std::optional<Key> pollKey();
    // The next key, waited for.
    Key waitKey();
    // The next key with its scan code kept, for the line editor. No checkpoint: the editor makes its own.
    Key nextKey();

    // One typed line after the prompt (written as passed), edited until Enter, then one line end.
    std::string readLine(std::string_view prompt);
    // One typed text or whole number after the prompt; a line that does not hold one is asked for again.
    Value readValue(std::string_view prompt, ValueKind kind);

    float secondsSinceMidnight();
    // Checkpoints until the clock has advanced `seconds` (across midnight too); the keyboard is not read.
    void pause(float seconds);
    void beep();

    void checkpoint() { keys_.traps().checkpoint(); }
    // Shows the model on the display and flushes the printer: done before every wait for the user.
    void present();
    // Makes the files durable and flushes the printer; done before every key is read.
    void settle();

    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    KeyInput& keys() { return keys_; }
    KeyTrap& traps() { return keys_.traps(); }
    Printer& printer() { return printer_; }

    // Set by the program: closes every open file (the question files and the print run).
    std::function<void()> closeAllFiles;
    // Set by the program: makes every file write so far durable. Run by present(), before every wait.
    std::function<void()> syncFiles;
    // Set by a screen that keeps time (a sitting's clock): run before every wait for a key, it may change
    // the screen or throw, and gives the seconds until it must run again.
    std::function<double()> tick;
    // The message line of the last fatal report, for the platform to repeat once the terminal is restored.
    std::string lastReport;

  private:
    // Shows the screen and waits for a key (with `wakeOnTrap`, or a trap press), no longer than the tick
    // asks.
    void waitForInput(bool wakeOnTrap);

    Display& display_;
    Clock& clock_;
    Screen screen_;
    KeyInput keys_;
    Printer printer_;
};

}  // namespace marvent
