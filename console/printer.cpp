/*
 * Lays text out on 80-column lines and hands it to the sink, turning a failure code into a fatal
 * report that does not return. Text passes through put, which breaks lines and keeps the column;
 * the public printing calls then end in a checkpoint, while flush and finishRun make none.
 */
#include "console/printer.h"

#include <algorithm>
#include <string>

#include "codepage/print_zones.h"
#include "console/console.h"
#include "console/fatal_error.h"

namespace marvent {

void Printer::send(std::string_view bytes) {
    if (const ErrorCode code = sink_.write(bytes); code != ErrorCode::None) fatalError(console_, code);
    dirty_ = true;
}

void Printer::lineEnd() {
    if (const ErrorCode code = sink_.lineEnd(); code != ErrorCode::None) fatalError(console_, code);
    dirty_ = true;
    column_ = 0;
}

// The text's bytes are characters; the line ends of the fit and wrap rules go to the sink as line ends.
void Printer::put(std::string_view text) {
    // Text too long for the rest of a started line moves whole to a new one: at column 70, 15
    // characters do not fit in 10. From column 0, 200 characters go out as 80, 80 and 40.
    if (text.empty()) return;
    if (static_cast<int>(text.size()) > kColumns - column_ && column_ != 0) lineEnd();
    while (!text.empty()) {
        // A full line is ended only when more text follows, so writeLine after exactly 80
        // characters gives one line end, not two.
        if (column_ == kColumns) lineEnd();
        const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kColumns - column_));
        send(text.substr(0, n));
        column_ += static_cast<int>(n);
        text.remove_prefix(n);
    }
}

void Printer::write(std::string_view text) {
    put(text);
    console_.checkpoint();
}

void Printer::writeLine(std::string_view text) {
    put(text);
    lineEnd();
    console_.checkpoint();
}

void Printer::nextZone() {
    const int blanks = zoneStep(column_);
    if (blanks < 0) {
        if (column_ != 0) lineEnd();
    } else {
        send(std::string(blanks, ' '));
        column_ += blanks;
    }
    console_.checkpoint();
}

void Printer::flush() {
    if (!dirty_) return;
    // Cleared before the sink is called: fatalError waits for a key, and that wait flushes the
    // printer again.
    dirty_ = false;
    if (const ErrorCode code = sink_.flush(); code != ErrorCode::None) fatalError(console_, code);
}

void Printer::beginRun(std::string_view title) {
    if (const ErrorCode code = sink_.beginRun(title); code != ErrorCode::None) fatalError(console_, code);
    console_.checkpoint();
}

void Printer::endPage() {
    if (const ErrorCode code = sink_.endPage(); code != ErrorCode::None) fatalError(console_, code);
    console_.checkpoint();
}

void Printer::newSheet() {
    if (const ErrorCode code = sink_.newSheet(); code != ErrorCode::None) fatalError(console_, code);
    dirty_ = true;
    console_.checkpoint();
}

void Printer::settle() {
    dirty_ = false;
    if (const ErrorCode code = sink_.settle(); code != ErrorCode::None) fatalError(console_, code);
    console_.checkpoint();
}

void Printer::finishRun() {
    column_ = 0;
    dirty_ = false;
    if (const ErrorCode code = sink_.finishRun(); code != ErrorCode::None) fatalError(console_, code);
}

}  // namespace marvent
