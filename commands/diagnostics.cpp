/*
 * Builds each diagnostic as a single line, writes and flushes it at once, and counts errors and
 * warnings so that a command can list many faults before it decides to stop.
 */
#include "commands/diagnostics.h"

#include "codepage/utf8.h"

namespace marvent {

void Diagnostics::emit(const InputLocation* where, std::string_view kind, std::string_view message) {
    std::string line = "marvent: ";
    if (where) {
        line += printable(where->input == "-" ? "<stdin>" : where->input);
        if (where->line > 0) line += ':' + std::to_string(where->line);
        if (where->line > 0 && where->column > 0) line += ':' + std::to_string(where->column);
        line += ": ";
    }
    line += kind;
    // A line break inside the message becomes "?", so a diagnostic stays on one line.
    line += printable(message);
    line += '\n';
    err_ << line;
    err_.flush();
}

void Diagnostics::error(const InputLocation& where, std::string_view message) {
    ++errors_;
    emit(&where, "", message);
}

void Diagnostics::warning(const InputLocation& where, std::string_view message) {
    ++warnings_;
    emit(&where, "warning: ", message);
}

void Diagnostics::error(std::string_view message) {
    ++errors_;
    emit(nullptr, "", message);
}

void Diagnostics::warning(std::string_view message) {
    ++warnings_;
    emit(nullptr, "warning: ", message);
}

void Diagnostics::note(std::string_view message) {
    emit(nullptr, "", message);
}

std::string printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeUtf8(text, pos);
        if (!c.valid) {
            appendUtf8(U'\uFFFD', out);
        } else if (c.code < 32 || c.code == 127 || (c.code >= 0x80 && c.code < 0xA0)) {
            out += '?';
        } else {
            out.append(text.substr(pos, c.length));
        }
        // The step relies on decodeUtf8 giving a length of at least 1 for invalid bytes too, or
        // the loop would not end.
        pos += c.length;
    }
    return out;
}

}  // namespace marvent
