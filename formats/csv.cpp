#include "formats/csv.h"

#include <algorithm>

#include "codepage/utf8.h"
#include "formats/input_text.h"

namespace marvent {

void appendCsvField(std::string_view text, char separator, std::string& out) {
    // A plain loop: find_first_of with a set looks each character up in the set, one call apiece.
    const bool special = std::any_of(text.begin(), text.end(), [&](char c) {
        return c == separator || c == '"' || c == '\r' || c == '\n';
    });
    const bool quoted = special || (!text.empty() && (text.front() == ' ' || text.back() == ' '));
    if (!quoted) {
        out += text;
        return;
    }
    out += '"';
    for (std::size_t quote = text.find('"'); quote != std::string_view::npos; quote = text.find('"')) {
        out.append(text.substr(0, quote + 1)).append(1, '"');  // a quote is written twice
        text.remove_prefix(quote + 1);
    }
    out += text;
    out += '"';
}

std::string csvField(std::string_view text, char separator) {
    std::string out;
    appendCsvField(text, separator, out);
    return out;
}

std::string spreadsheetSafe(std::string_view text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos)
        return std::string(text);
    // A number: a sign, digits, at most one point among them.
    std::size_t i = text.front() == '+' || text.front() == '-' ? 1 : 0, digits = 0, points = 0;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            ++digits;
        else if (text[i] == '.')
            ++points;
        else
            break;
    }
    if (i == text.size() && digits > 0 && points <= 1) return std::string(text);
    std::string guarded(1, '\'');
    guarded.append(text);
    return guarded;
}

std::string csvRow(const std::vector<std::string>& fields, char separator) {
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        out += csvField(fields[i], separator);
    }
    out += "\r\n";
    return out;
}

char detectSeparator(std::string_view content) {
    content = withoutByteOrderMark(content);
    bool inQuotes = false;
    bool semicolon = false;
    for (char c : content) {
        if (c == '"') inQuotes = !inQuotes;
        if (inQuotes) continue;
        if (c == '\n') break;
        if (c == ',') return ',';
        if (c == ';') semicolon = true;
    }
    return semicolon ? ';' : ',';
}

namespace {

// Walks the content one character at a time, keeping the line and column of the next one.
class Cursor {
  public:
    Cursor(std::string_view text, std::size_t pos, int line, int column)
        : text_(text), pos_(pos), line_(line), column_(column) {}
    std::size_t pos() const { return pos_; }
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }
    int line() const { return line_; }
    int column() const { return column_; }
    // The bytes of the next character, moving past it.
    std::string_view take() {
        const std::size_t length = decodeUtf8(text_, pos_).length;
        const std::string_view c = text_.substr(pos_, length);
        pos_ += length;
        if (c == "\n") {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        return c;
    }
    // The run of ASCII bytes from here up to a quote, CR, LF or `alsoStop`, moving past it. Each such
    // byte is one character on this line, so the run is taken whole instead of one decoded character at
    // a time (the hot loop of a large import); anything else is left to take().
    std::string_view takePlain(char alsoStop) {
        std::size_t end = pos_;
        for (; end < text_.size(); ++end) {
            const char c = text_[end];
            if (static_cast<unsigned char>(c) >= 0x80 || c == '"' || c == '\r' || c == '\n' || c == alsoStop)
                break;
        }
        const std::string_view run = text_.substr(pos_, end - pos_);
        column_ += static_cast<int>(run.size());
        pos_ = end;
        return run;
    }
    // Whether a line end (LF or CR LF) comes next, or the end of the text.
    bool atLineEnd() const {
        if (atEnd() || peek() == '\n') return true;
        return peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
    }
    // Moves past a line end (LF or CR LF) when one comes next.
    bool takeLineEnd() {
        if (!atEnd() && peek() == '\n') return take(), true;
        if (!atEnd() && peek() == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
            take();
            return true;
        }
        return false;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

CsvReader::CsvReader(std::string_view content, char separator)
    : text_(withoutByteOrderMark(content)), separator_(separator) {}

bool CsvReader::next(CsvRow& row, std::vector<CsvFault>& faults) {
    Cursor in(text_, pos_, line_, column_);
    const char separator = separator_;
    while (in.takeLineEnd()) continue;  // empty lines
    if (in.atEnd()) {
        row.fields.clear();
        pos_ = in.pos(), line_ = in.line(), column_ = in.column();
        return false;
    }
    row.line = in.line();
    // The row's fields are used again, their storage kept, for the next row read into it.
    std::size_t count = 0;
    for (;;) {
        if (count == row.fields.size()) row.fields.emplace_back();
        CsvField& field = row.fields[count++];
        field.text.clear();
        field.line = in.line();
        field.column = in.column();
        if (!in.atEnd() && in.peek() == '"') {
            in.take();
            bool closed = false;
            while (!in.atEnd()) {
                field.text += in.takePlain('"');  // inside quotes a separator is text
                if (in.atEnd()) break;
                if (in.peek() == '"') {
                    in.take();
                    if (!in.atEnd() && in.peek() == '"') {
                        field.text += in.take();
                        continue;
                    }
                    closed = true;
                    break;
                }
                if (in.peek() == '\r') {
                    in.take();  // a CR LF inside quotes is a line end, kept as LF
                    continue;
                }
                field.text += in.take();
            }
            if (!closed) faults.push_back({field.line, field.column, "quoted field is not closed"});
            if (!in.atLineEnd() && in.peek() != separator) {
                faults.push_back({in.line(), in.column(), "text after the closing quote of a field"});
                while (!in.atLineEnd() && in.peek() != separator) field.text += in.take();
            }
        } else {
            for (;;) {
                field.text += in.takePlain(separator);
                if (in.atLineEnd() || in.peek() == separator) break;
                if (in.peek() == '"')
                    faults.push_back({in.line(), in.column(), "quote inside an unquoted field"});
                field.text += in.take();
            }
        }
        if (in.atLineEnd()) {
            in.takeLineEnd();
            break;
        }
        in.take();  // the separator
    }
    row.fields.resize(count);
    pos_ = in.pos(), line_ = in.line(), column_ = in.column();
    return true;
}

std::vector<CsvRow> readCsv(std::string_view content, char separator, std::vector<CsvFault>& faults) {
    CsvReader reader(content, separator);
    std::vector<CsvRow> rows;
    for (CsvRow row; reader.next(row, faults);) rows.push_back(std::move(row));
    return rows;
}

}  // namespace marvent
