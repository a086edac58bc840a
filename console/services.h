// What the console needs from the machine. The platform layer implements these for a real terminal,
// printer and clock; tests supply doubles.
#pragma once

#include <string_view>

#include "console/screen.h"

namespace marvent {

// Shows the screen model. Told to present at every key wait, every pause and, while the program is busy,
// at a frame rate; it never decides what is shown.
class Display {
public:
    virtual ~Display() = default;
    virtual void present(const Screen& screen) = 0;
    virtual void beep() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Hours * 3600 + minutes * 60 + seconds + hundredths / 100.
    virtual float secondsSinceMidnight() = 0;
};

// The printer stream's destination. Each call returns 0 or the error code of the failure.
class PrinterSink {
public:
    virtual ~PrinterSink() = default;
    // Code page 437 characters of a printed line, each byte a character: a byte below 32 is the glyph of
    // its code, never a control code (the data of a damaged file cannot command the printer).
    virtual int write(std::string_view bytes) = 0;
    // The end of a printed line (CR LF).
    virtual int lineEnd() = 0;
    // Everything written so far reaches the destination.
    virtual int flush() = 0;
    // The print run is over (the files are being closed): flush and let the destination go.
    virtual int finishRun() = 0;

    // A print run begins; `title` names what it prints (the test subject, code page 437) for a
    // destination that names its documents.
    virtual int beginRun(std::string_view title) {
        (void)title;
        return 0;
    }
    // A printed page ends here, after the empty lines of its page break.
    virtual int endPage() { return 0; }
    // What follows begins on a new sheet (the answer key after the test): a file or a command gets a
    // form feed, a document a new page; a printer device nothing, as its paper is set by hand.
    virtual int newSheet() { return 0; }
    // Everything so far is at the destination and taken there: a command is given a moment to fail.
    // Called before the user is told that the printer has finished.
    virtual int settle() { return flush(); }
};

}  // namespace marvent
