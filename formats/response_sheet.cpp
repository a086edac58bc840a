/*
 * Reads a CSV sheet of answers into Responses, row by row. The header row decides which column
 * holds the student, the version and each numbered position; without a student column and at least
 * one position no further row is read. A later row is first tried on the raw bytes by fastRow, and
 * when that gives up, slowRow reads the same row through readCsv. Both gather the answers in row_
 * and end in keep, which is reached only by a row without a fault. The place in the text is held
 * by at_, line_ and lineStart_, which must move together.
 */
#include "formats/response_sheet.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "codepage/utf8.h"
#include "formats/input_text.h"

namespace marvent {

namespace {

enum class Role : std::uint8_t { Ignored, Student, Version, Answer };

struct Column {
    // A column whose name is not recognised keeps this role: its fields are passed over but still
    // count towards the row's length.
    Role role = Role::Ignored;
    int position = 0;  // Answer: from 1
};

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Only ASCII letters change, which is enough for the header names compared with the result; the
// bytes of other characters stay as they are.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A whole number of at most `digits` digits; -1 otherwise.
int wholeNumber(std::string_view s, std::size_t digits) {
    // The bound on the digits also keeps n from overflowing: the callers ask for 3 or 5, so n is
    // at most 99999. An empty text gives -1, not 0.
    if (s.empty() || s.size() > digits) return -1;
    int n = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// The letter code of each byte that is an answer on its own: A to E, a to e.
constexpr std::array<std::uint8_t, 256> kLetterTable = [] {
    std::array<std::uint8_t, 256> t{};
    // A and a give 1, E and e give 5. The other bytes stay 0, which the callers take as "not an
    // answer letter".
    for (int i = 0; i < 5; ++i) t['A' + i] = t['a' + i] = static_cast<std::uint8_t>(i + 1);
    return t;
}();

// Holds a view of the content and references to the rules and the results, so all of these must
// outlive the reader.
class SheetReader {
  public:
    SheetReader(std::string_view content, const ResponseRules& rules, Responses& out,
                std::vector<CsvFault>& faults)
        : text_(withoutByteOrderMark(content)),
          rules_(rules),
          out_(out),
          faults_(faults),
          row_(rules.positions) {
        // Set before the header is read, so it holds even when the header is refused and no row
        // follows.
        out_.positions = rules.positions;
        separator_ = detectSeparator(text_);
    }

    void read() {
        if (!readHeader()) return;
        while (at_ < text_.size()) {
            // Only a bare line end counts as empty; a line of blanks is read as a row and checked
            // like one.
            if (skipLineEnd()) continue;  // an empty line
            const std::size_t start = at_;
            const int line = line_;
            if (!fastRow()) {
                // fastRow gives up before it moves the place, so slowRow starts at the row's first
                // byte, on the row's own line.
                at_ = start, line_ = line, lineStart_ = start;
                slowRow();
            }
        }
    }

  private:
    // ---- the header ----

    bool readHeader() {
        // The bound is tested first because skipLineEnd reads the byte at at_.
        while (at_ < text_.size() && skipLineEnd()) {
        }
        const std::size_t end = rowEnd(at_);
        std::vector<CsvFault> faults;
        const std::vector<CsvRow> rows = readCsv(text_.substr(at_, end - at_), separator_, faults);
        for (const CsvFault& f : faults) fault(f.line + line_ - 1, f.column, f.message);
        if (rows.empty()) {
            fault(1, 0, "no header row (student, version, 1, 2, ...)");
            return false;
        }
        bool student = false, version = false;
        std::set<int> positions;
        for (const CsvField& f : rows[0].fields) {
            const std::string name = lower(trimBlanks(f.text));
            Column c;
            // Leading zeros are allowed, so "007" and "7" name the same position. "0" gives 0,
            // fails the test for at least 1 below and leaves the column ignored.
            const int position = wholeNumber(name, 5);
            if (name == "student")
                c.role = Role::Student;
            else if (name == "version")
                c.role = Role::Version;
            else if (position >= 1)
                c.role = Role::Answer, c.position = position;
            // The first column of a name wins. A later one is told as a fault and ignored, but the
            // sheet is still read.
            const bool again = (c.role == Role::Student && student) || (c.role == Role::Version && version) ||
                               (c.role == Role::Answer && positions.count(position));
            if (again) {
                fault(f.line + line_ - 1, f.column,
                      "a second column '" + std::string(trimBlanks(f.text)) + "'");
                c.role = Role::Ignored;
            }
            student |= c.role == Role::Student;
            version |= c.role == Role::Version;
            if (c.role == Role::Answer) positions.insert(position);
            // Ignored columns are stored too, so that columns_[c] belongs to field c of every row.
            columns_.push_back(c);
        }
        if (!student) fault(line_, 0, "no column 'student' in the header");
        if (positions.empty()) fault(line_, 0, "no answer columns (1, 2, ...) in the header");
        // A quoted header field may hold line feeds, so the row can span several lines. This comes
        // after the faults above, which need the line where the row starts.
        line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + end, '\n'));
        at_ = end;
        lineStart_ = at_;
        // A missing version column is no reason to stop.
        return student && !positions.empty();
    }

    // ---- the common row: no quote in it ----

    bool fastRow() {
        // Blank answers are not written by take, so without this the letters of the row before
        // would show through.
        std::fill(row_.begin(), row_.end(), kBlank);
        Responses::Row r;
        bool named = false, good = true;
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        const char* p = begin + at_;
        for (std::size_t c = 0;; ++c) {
            const Column column = c < columns_.size() ? columns_[c] : Column{};
            const char* field = p;
            // The answer of one letter, the most common field, at once.
            const std::uint8_t letter = p < end ? kLetterTable[static_cast<unsigned char>(*p)] : 0;
            // The letter must be the whole field, so the byte behind it has to end the field;
            // "AB", "A " and a letter at the very end of the text go the general way below. The
            // test of the position keeps the index into row_ in range.
            if (column.role == Role::Answer && letter && p + 1 < end &&
                (p[1] == separator_ || p[1] == '\n' || p[1] == '\r') && column.position <= rules_.positions) {
                // A CR without its LF does not end a line here, so the row is left to readCsv.
                if (p[1] == '\r' && !(p + 2 < end && p[2] == '\n')) return false;
                row_[column.position - 1] = letter;
                ++p;
            } else {
                bool quote = false;
                p = fieldEnd(p, end, quote);
                if (quote) return false;
                if (c >= columns_.size()) {
                    fieldFault(field,
                               "more fields than the header has (" + std::to_string(columns_.size()) + ")");
                    good = false;
                } else {
                    // Not a short-circuit: the remaining fields are still checked after a fault,
                    // so one reading tells all the faults of the row.
                    good &=
                        take(column, std::string_view(field, p - field), Place{line_, 0, field}, r, named);
                }
            }
            if (p < end && *p == separator_) {
                ++p;
                continue;
            }
            // The end of the row.
            if (c + 1 < columns_.size()) {
                // c counts from 0, so a row that ends at c = 2 under a header of four columns is
                // told as 3 fields against 4.
                rowFault(line_, "the row has " + std::to_string(c + 1) + " fields, the header " +
                                    std::to_string(columns_.size()));
                good = false;
            }
            break;
        }
        // A CR at this point has its LF behind it: both ways of finding the field's end stop at a
        // CR only then.
        if (p < end && *p == '\r') ++p;
        if (p < end) ++p;  // the line feed
        // Moved only now, since the faults above count their columns from the lineStart_ of this
        // row.
        at_ = p - begin;
        ++line_;
        lineStart_ = at_;
        if (good) keep(r, named);
        return true;
    }

    // The end of an unquoted field from `p`: the separator or the line end (LF, or CR LF). `quote` is set
    // when a quote stands in it, for readCsv to take the row.
    const char* fieldEnd(const char* p, const char* end, bool& quote) const {
        // A quote anywhere stops the scan, even in the middle of a field, where it opens nothing:
        // what it means is left to readCsv. A CR without an LF is part of the field.
        for (; p < end; ++p) {
            const char ch = *p;
            if (ch == separator_ || ch == '\n') return p;
            if (ch == '"') {
                quote = true;
                return p;
            }
            if (ch == '\r' && p + 1 < end && p[1] == '\n') return p;
        }
        return p;
    }

    // ---- a row with quotes: through readCsv ----

    void slowRow() {
        const std::size_t end = rowEnd(at_);
        std::vector<CsvFault> faults;
        const std::vector<CsvRow> rows = readCsv(text_.substr(at_, end - at_), separator_, faults);
        // A row that readCsv faults is still checked field by field, but it is not kept.
        bool good = faults.empty();
        for (const CsvFault& f : faults) fault(f.line + line_ - 1, f.column, f.message);
        if (!rows.empty()) {
            std::fill(row_.begin(), row_.end(), kBlank);
            Responses::Row r;
            bool named = false;
            const CsvRow& row = rows[0];
            for (std::size_t c = 0; c < row.fields.size(); ++c) {
                const CsvField& f = row.fields[c];
                const int line = f.line + line_ - 1;
                if (c >= columns_.size()) {
                    fault(line, f.column,
                          "more fields than the header has (" + std::to_string(columns_.size()) + ")");
                    good = false;
                    break;
                }
                // The column comes from readCsv here. The text of a quoted field is no longer a
                // stretch of the source, so there is no first byte to count from.
                good &= take(columns_[c], f.text, Place{line, f.column, nullptr}, r, named);
            }
            if (row.fields.size() < columns_.size()) {
                rowFault(line_, "the row has " + std::to_string(row.fields.size()) + " fields, the header " +
                                    std::to_string(columns_.size()));
                good = false;
            }
            if (good) keep(r, named);
        }
        line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + end, '\n'));
        at_ = end;
        lineStart_ = at_;
    }

    // Where the row from `from` ends, as readCsv reads it: past the first line feed outside a quoted field
    // (a quote opens one only at the start of a field), or at the end of the text.
    std::size_t rowEnd(std::size_t from) const {
        // In the row a,"x LF y",B the line feed lies inside the quotes and is passed over, while
        // in ab"c the quote stands inside the field and opens nothing.
        bool fieldStart = true, quoted = false;
        for (std::size_t i = from; i < text_.size(); ++i) {
            const char ch = text_[i];
            if (quoted) {
                // A doubled quote stands for one quote and leaves the field open, so both bytes
                // are passed at once.
                if (ch == '"' && i + 1 < text_.size() && text_[i + 1] == '"')
                    ++i;
                else if (ch == '"')
                    quoted = false;
                continue;
            }
            if (ch == '\n') return i + 1;
            if (ch == '"' && fieldStart) quoted = true;
            fieldStart = ch == separator_;
        }
        // Also reached when a quote is never closed: the rest of the text then belongs to this
        // row.
        return text_.size();
    }

    // ---- the fields ----

    // Where a field stands: its line, and its column or (found only for a fault) its first byte.
    struct Place {
        int line;
        int column;
        const char* field;
    };

    // Checks one field and stores what it says in r or row_. Returns false after telling a fault,
    // so the caller can drop the row.
    bool take(const Column& column, std::string_view raw, const Place& at, Responses::Row& r, bool& named) {
        const std::string_view text = trimBlanks(raw);
        const auto fault = [&](std::string message) {
            return this->fault(at.line, at.field ? columnOf(at.field) : at.column, std::move(message));
        };
        switch (column.role) {
            case Role::Ignored:
                return true;
            case Role::Student: {
                if (text.empty()) return fault("no student name");
                for (std::size_t i = 0; i < text.size();) {
                    const Utf8Char ch = decodeUtf8(text, i);
                    if (!ch.valid) return fault("the student's name is not valid UTF-8");
                    i += ch.length;
                }
                // The names stand one behind the other in one string, and a row holds an offset
                // and a length, which stay right when the string grows.
                r.nameAt = out_.names.size();
                r.nameLength = text.size();
                out_.names.append(text);
                named = true;
                return true;
            }
            case Role::Version: {
                // A blank version is 0 and must still be among the known versions, like one that
                // is written out.
                const int v = text.empty() ? 0 : wholeNumber(text, 3);
                if (v < 0) return fault("version '" + std::string(text) + "' is not a whole number");
                if (!rules_.versions.count(v)) {
                    return fault("unknown version " + std::to_string(v) +
                                 (rules_.keysGiven ? ": it is not in the keys"
                                                   : ": give its keys with --keys KEYS.CSV"));
                }
                r.version = v;
                return true;
            }
            case Role::Answer: {
                // row_ already holds kBlank here. Because this comes before the test of the
                // position, an empty field beyond the test's last question is no fault.
                if (text.empty()) return true;
                // The cast matters: a char may be signed, and a byte from 0x80 up would then give
                // a negative index.
                const std::uint8_t code =
                    text.size() == 1 ? kLetterTable[static_cast<unsigned char>(text[0])] : 0;
                if (!code) return fault("'" + std::string(text) + "' is not an answer (A to E, or blank)");
                if (column.position > rules_.positions)
                    return fault("an answer for position " + std::to_string(column.position) +
                                 ", but the test has " + std::to_string(rules_.positions) + " questions");
                row_[column.position - 1] = code;
                return true;
            }
        }
        return true;
    }

    void keep(Responses::Row r, bool named) {
        if (!named) return;  // faulted already
        out_.rows.push_back(r);
        // Each kept row adds rules_.positions answers, so rows and answers must grow together:
        // with 20 positions and an `out` that began empty, the third row's answers are those from
        // 40 to 59.
        out_.answers.insert(out_.answers.end(), row_.begin(), row_.end());
    }

    // ---- places and faults ----

    // The column (in characters, from 1) of the byte `p` on the current line.
    int columnOf(const char* p) const {
        // In "Zoë,0,F" the F is byte 7 counted from 0, but six characters stand before it, so its
        // column is 7.
        const std::string_view before(text_.data() + lineStart_, p - (text_.data() + lineStart_));
        return static_cast<int>(utf8Length(before)) + 1;
    }
    bool fault(int line, int column, std::string message) {
        // The result is false so that a check can tell its fault and fail in one statement.
        faults_.push_back({line, column, std::move(message)});
        return false;
    }
    void fieldFault(const char* field, std::string message) {
        fault(line_, columnOf(field), std::move(message));
    }
    void rowFault(int line, std::string message) { fault(line, 0, std::move(message)); }

    // Needs at_ to be inside the text. Moves over one LF or CR LF and leaves the place alone
    // otherwise.
    bool skipLineEnd() {
        if (text_[at_] == '\n') {
            ++at_, ++line_, lineStart_ = at_;
            return true;
        }
        if (text_[at_] == '\r' && at_ + 1 < text_.size() && text_[at_ + 1] == '\n') {
            at_ += 2, ++line_, lineStart_ = at_;
            return true;
        }
        return false;
    }

    std::string_view text_;
    const ResponseRules& rules_;
    Responses& out_;
    std::vector<CsvFault>& faults_;
    char separator_ = ',';
    std::vector<Column> columns_;
    std::vector<std::uint8_t> row_;
    std::size_t at_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

}  // namespace

void readResponses(std::string_view content, const ResponseRules& rules, Responses& out,
                   std::vector<CsvFault>& faults) {
    SheetReader(content, rules, out, faults).read();
}

}  // namespace marvent
