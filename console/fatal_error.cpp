/*
 * Ends the program by throwing ExitProgram, either after an error report or quietly. A report is
 * written to the screen model and copied to lastReport, then the shared ending closes the files,
 * stops the traps and waits for a key. The text goes straight to the Screen rather than through
 * Console's own write, so no checkpoint can divert the report halfway through.
 */
#include "console/fatal_error.h"

#include <cstdio>
#include <string>

#include "console/console.h"

namespace marvent {

// Switching on the plain number lets a code without a case of its own still yield a text for the
// report.
std::string_view errorMessage(ErrorCode code) {
    switch (static_cast<int>(code)) {
        case 5: return "Illegal function call";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 14: return "Out of string space";
        case 24: return "Device timeout";
        case 25: return "Device fault";
        case 27: return "Out of paper";
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 57: return "Device I/O error";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 63: return "Bad record number";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case 72: return "Disk-media error";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        default: return "Unprintable error";
    }
}

std::string formatLocation(const SourceLocation& where) {
    // The segment from the source file's name, the offset from its line.
    unsigned hash = 0;
    for (const char* p = where.file_name(); *p; ++p) hash = hash * 31 + static_cast<unsigned char>(*p);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X:%04X", (hash ^ (hash >> 16)) & 0xFFFFu,
                  where.line_number() & 0xFFFFu);
    return buf;
}

namespace {
void closeEverything(Console& console) {
    if (console.closeAllFiles) {
        auto close = std::move(console.closeAllFiles);  // a failure while closing must not recurse
        close();
    }
}
}  // namespace

void fatalError(Console& console, ErrorCode code, const SourceLocation& where) {
    Screen& screen = console.screen();
    const std::string parts[] = {std::string(errorMessage(code)),
                                 " in ",
                                 "module ",
                                 "MARVENT ",
                                 " at address ",
                                 formatLocation(where)};
    screen.lineEnd();
    // Cleared first, so that it holds this report alone, without the line ends that go to the
    // screen.
    console.lastReport.clear();
    for (const std::string& part : parts) {
        screen.write(part);
        console.lastReport += part;
    }
    screen.lineEnd();
    endAfterReport(console, ProgramExit::Fatal);
}

void endAfterReport(Console& console, ProgramExit status) {
    closeEverything(console);
    // A disabled trap leaves its key in the input, so F5 and F10 can answer the prompt below like
    // other keys.
    console.traps().disable(TrapKey::F5);
    console.traps().disable(TrapKey::F10);
    Screen& screen = console.screen();
    screen.lineEnd();
    screen.write("Hit any key to return to system");
    // Drops keys typed ahead, which would otherwise answer the prompt before the user has read the
    // report.
    console.keys().discardAll();
    console.nextKey();
    screen.lineEnd();
    // The wait for the key showed the screen as it was before this last line end.
    console.present();
    throw ExitProgram{exitCode(status)};
}

void exitProgram(Console& console) {
    closeEverything(console);
    console.traps().disable(TrapKey::F5);
    console.traps().disable(TrapKey::F10);
    // Besides showing the screen, this flushes the printer, which must happen before the throw.
    console.present();
    throw ExitProgram{exitCode(ProgramExit::Normal)};
}

}  // namespace marvent
