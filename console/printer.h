// The printer stream: a column counter and a width of 80, the screen's fit rule, 14-column print zones,
// and a line end of its own (CR LF) before a character that would pass column 80.
#pragma once

#include <string_view>

#include "console/services.h"

namespace marvent {

class Console;

class Printer {
  public:
    Printer(Console& console, PrinterSink& sink) : console_(console), sink_(sink) {}

    void write(std::string_view text);
    void writeLine(std::string_view text = {});
    void nextZone();

    // Flushes to the destination; the console calls it whenever the program waits for the user.
    void flush();
    // Ends the print run (when the files are closed).
    void finishRun();
    // The destination's view of the run: its title, the end of a page, a new sheet, and the check that
    // everything printed so far has been taken (see PrinterSink).
    void beginRun(std::string_view title);
    void endPage();
    void newSheet();
    void settle();
    int column() const { return column_; }

  private:
    void put(std::string_view text);
    void send(std::string_view bytes);
    void lineEnd();

    Console& console_;
    PrinterSink& sink_;
    int column_ = 0;  // printable characters on the line so far
    bool dirty_ = false;
};

}  // namespace marvent
