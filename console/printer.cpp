#include "console/printer.h"

#include <string>

#include "console/console.h"
#include "console/fatal_error.h"

namespace marvent {

void Printer::send(std::string_view bytes) {
    if (int code = sink_.write(bytes)) fatalError(console_, code);
    dirty_ = true;
}

void Printer::lineEnd() {
    send("\r\n");
    column_ = 0;
}

void Printer::put(std::string_view text) {
    if (text.empty()) return;
    if (static_cast<int>(text.size()) > kColumns - column_ && column_ != 0) lineEnd();
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (column_ == kColumns) {
            out += "\r\n";
            column_ = 0;
        }
        out.push_back(c);
        ++column_;
    }
    send(out);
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
    dirty_ = false;
    if (int code = sink_.flush()) fatalError(console_, code);
}

void Printer::finishRun() {
    column_ = 0;
    dirty_ = false;
    if (int code = sink_.finishRun()) fatalError(console_, code);
}

}  // namespace marvent
