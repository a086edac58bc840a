#include "grading/response_sheet.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>

#include "codepage/utf8.h"
#include "formats/input_text.h"
#include "quiz/answer_letter.h"

namespace marvent {

namespace {

enum class Role : std::uint8_t { Ignored, Student, Version, Answer, Flags };

struct Column {
    Role role = Role::Ignored;
    int position = 0;  // Answer: from 1
};

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// 'text', in single quotes.
std::string quoted(std::string_view text) {
    std::string out(1, '\'');
    out.append(text);
    out += '\'';
    return out;
}

// A whole number of at most `digits` digits; -1 otherwise.
int wholeNumber(std::string_view s, std::size_t digits) {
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
    for (int i = 0; i < kLetters; ++i)
        t[static_cast<unsigned char>(letterOf(i))] = t['a' + i] = static_cast<std::uint8_t>(i + 1);
    return t;
}();

class SheetReader {
  public:
    SheetReader(std::string_view content, const ResponseRules& rules, Roster& out, const AnswerSink& sink,
                std::vector<CsvFault>& faults)
        : text_(withoutByteOrderMark(content)),
          rules_(rules),
          out_(out),
          sink_(sink),
          faults_(faults),
          row_(static_cast<std::size_t>(rules.positions) + 8) {
        // Room for the rows the text can hold (each has a separator or line end per answer at least).
        out_.rows.reserve(out_.rows.size() + text_.size() / (rules.positions + 1) + 1);
        separator_ = detectSeparator(text_);
        for (const char c : {separator_, '\n', '\r', '"'}) stops_[static_cast<unsigned char>(c)] = true;
    }

    void read() {
        if (!readHeader()) return;
        while (at_ < text_.size()) {
            if (skipLineEnd()) continue;  // an empty line
            const std::size_t start = at_;
            const int line = line_;
            if (!fastRow()) {
                at_ = start, line_ = line, lineStart_ = start;
                slowRow();
            }
        }
    }

  private:
    // ---- the header ----

    bool readHeader() {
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
        takeResults_ =
            !rows[0].fields.empty() && asciiLowered(trimBlanks(rows[0].fields[0].text)) == "finished";
        for (const CsvField& f : rows[0].fields) {
            const std::string name = asciiLowered(trimBlanks(f.text));
            Column c;
            const int position = wholeNumber(name, 5);
            if (name == "student")
                c.role = Role::Student;
            else if (name == "version")
                c.role = Role::Version;
            else if (name == "flags")
                c.role = Role::Flags;
            else if (position >= 1)
                c.role = Role::Answer, c.position = position;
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
            columns_.push_back(c);
        }
        for (const Column& c : columns_)
            slots_.push_back(c.role == Role::Answer && c.position <= rules_.positions ? c.position - 1 : -1);
        const std::size_t n = columns_.size();
        runEnds_.assign(n, 0);
        inOrder_ = std::make_unique<bool[]>(n + 1);
        for (std::size_t c = n; c-- > 0;) {
            runEnds_[c] = slots_[c] < 0 ? c : (c + 1 < n ? runEnds_[c + 1] : c + 1);
            inOrder_[c] = slots_[c] >= 0 &&
                          (c + 1 == runEnds_[c] || (slots_[c + 1] == slots_[c] + 1 && inOrder_[c + 1]));
        }
        if (!student) fault(line_, 0, "no column 'student' in the header");
        if (positions.empty()) fault(line_, 0, "no answer columns (1, 2, ...) in the header");
        line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + end, '\n'));
        at_ = end;
        lineStart_ = at_;
        return student && !positions.empty();
    }

    // ---- the common row: no quote in it ----

    bool fastRow() {
        beginRow();
        Roster::Row r;
        bool named = false, good = true;
        // Locals, not members: a store of an answer byte could otherwise stand for any of them.
        const char sep = separator_;
        const Column* const columns = columns_.data();
        const std::size_t count = columns_.size();
        std::uint8_t* const answers = row_.data();
        const char* const begin = text_.data();
        const char* const end = begin + text_.size();
        const char* p = begin + at_;
        for (std::size_t c = 0;; ++c) {
            // The answers of one letter or none, the most common fields, at once.
            p = answerRun(p, end, slots_.data(), runEnds_.data(), inOrder_.get(), c, count, answers, sep);
            const Column column = c < count ? columns[c] : Column{};
            const char* field = p;
            bool quote = false;
            p = fieldEnd(p, end, quote);
            if (quote) return false;
            if (c >= count) {
                fieldFault(field, "more fields than the header has (" + std::to_string(count) + ")");
                good = false;
            } else if (column.role != Role::Ignored) {
                good &= take(column, std::string_view(field, p - field), Place{line_, 0, field}, r, named);
            }
            if (p < end && *p == sep) {
                ++p;
                continue;
            }
            // The end of the row.
            if (c + 1 < count) {
                shortRow(c + 1, count);
                good = false;
            }
            break;
        }
        if (p < end && *p == '\r') ++p;
        if (p < end) ++p;  // the line feed
        at_ = p - begin;
        ++line_;
        lineStart_ = at_;
        endRow(r, good && named);
        return true;
    }

    // The row's answers, all blank to begin with.
    void beginRow() { std::fill(row_.begin(), row_.end(), kBlank); }
    // The row kept, and its answers given on; or neither.
    void endRow(const Roster::Row& r, bool keep) {
        if (!keep) return;
        out_.rows.push_back(r);
        sink_(r.version, row_.data());
    }

    // From column `c` on, the fields that are one letter or empty answers, stored; `c` is left at the first
    // field that is another (or the last before the line end), `p` at its start. `slots` gives the answer's
    // place of each column, `runEnds` the column after the answers that follow one another from it, and
    // `inOrder` whether their places follow one another too (the columns 1, 2, 3, ... of a sheet).
    [[gnu::noinline]] static const char* answerRun(const char* p, const char* end, const int* slots,
                                                   const std::size_t* runEnds, const bool* inOrder,
                                                   std::size_t& c, std::size_t count, std::uint8_t* answers,
                                                   char sep) {
        std::size_t k = c;
        if (k >= count) return p;
        const std::size_t last = runEnds[k];
        // A field is two bytes at most: where the text is long enough no bound is checked.
        const bool roomy = static_cast<std::size_t>(end - p) > 2 * (last - k) + 8;
        const bool byFour = roomy && inOrder[k] && std::endian::native == std::endian::little;
        std::uint64_t seps = 0;
        for (int i = 0; i < 4; ++i) seps |= std::uint64_t{static_cast<unsigned char>(sep)} << (16 * i + 8);
        while (k < last && (roomy || p + 1 < end)) {
            // Four answers of a letter each at a time, in eight bytes: "A,B,C,D,".
            if (byFour && k + 4 <= last) {
                std::uint64_t w;
                std::memcpy(&w, p, 8);
                const std::uint8_t a = kLetterTable[w & 0xFF], b = kLetterTable[(w >> 16) & 0xFF],
                                   c3 = kLetterTable[(w >> 32) & 0xFF], d = kLetterTable[(w >> 48) & 0xFF];
                if ((w & 0xFF00FF00FF00FF00ull) == seps && a && b && c3 && d) {
                    std::uint8_t* out = answers + slots[k];
                    out[0] = a, out[1] = b, out[2] = c3, out[3] = d;
                    p += 8, k += 4;
                    continue;
                }
            }
            // One: a blank, the last answers of a run, or a field that is no answer of one letter.
            const std::uint8_t letter = kLetterTable[static_cast<unsigned char>(p[0])];
            if (letter && p[1] == sep) {
                answers[slots[k]] = letter;
                p += 2;
            } else if (p[0] == sep) {
                ++p;
            } else {
                break;
            }
            ++k;
        }
        c = k;
        return p;
    }

    // The end of an unquoted field from `p`: the separator or the line end (LF, or CR LF). `quote` is set
    // when a quote stands in it, for readCsv to take the row.
    const char* fieldEnd(const char* p, const char* end, bool& quote) const {
        for (; p < end; ++p) {
            if (!stops_[static_cast<unsigned char>(*p)]) [[likely]]
                continue;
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
        bool good = faults.empty();
        for (const CsvFault& f : faults) fault(f.line + line_ - 1, f.column, f.message);
        if (!rows.empty()) {
            beginRow();
            Roster::Row r;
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
                good &= take(columns_[c], f.text, Place{line, f.column, nullptr}, r, named);
            }
            if (row.fields.size() < columns_.size()) {
                shortRow(row.fields.size(), columns_.size());
                good = false;
            }
            endRow(r, good && named);
        }
        line_ += static_cast<int>(std::count(text_.begin() + at_, text_.begin() + end, '\n'));
        at_ = end;
        lineStart_ = at_;
    }

    // Where the row from `from` ends, as readCsv reads it: past the first line feed outside a quoted field
    // (a quote opens one only at the start of a field), or at the end of the text.
    std::size_t rowEnd(std::size_t from) const {
        bool fieldStart = true, quoted = false;
        for (std::size_t i = from; i < text_.size(); ++i) {
            const char ch = text_[i];
            if (quoted) {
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
        return text_.size();
    }

    // ---- the fields ----

    // Where a field stands: its line, and its column or (found only for a fault) its first byte.
    struct Place {
        int line;
        int column;
        const char* field;
    };

    bool take(const Column& column, std::string_view raw, const Place& at, Roster::Row& r, bool& named) {
        const std::string_view text = trimBlanks(raw);
        const auto fault = [&](std::string message) {
            return this->fault(at.line, at.field ? columnOf(at.field) : at.column, std::move(message));
        };
        switch (column.role) {
            case Role::Ignored: return true;
            case Role::Student: {
                if (text.empty()) return fault("no student name");
                for (std::size_t i = 0; i < text.size();) {
                    if (static_cast<unsigned char>(text[i]) < 0x80) {
                        ++i;
                        continue;
                    }
                    const Utf8Char ch = decodeUtf8(text, i);
                    if (!ch.valid) return fault("the student's name is not valid UTF-8");
                    i += ch.length;
                }
                r.nameAt = out_.names.size();
                r.nameLength = text.size();
                out_.names.append(text);
                named = true;
                return true;
            }
            case Role::Version: {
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
            case Role::Flags:
                if (text.empty() || rules_.acceptFlags) return true;
                return fault("unresolved flags " + quoted(text) +
                             ": settle them with marvent scan --fix, or grade with --accept-flags");
            case Role::Answer: {
                if (text.empty()) return true;
                const std::string word = asciiLowered(text);
                if (word == "multi" || word == "doubt") {
                    // Counted as wrong: a flagged answer is never right.
                    if (rules_.acceptFlags) return true;
                    return fault(quoted(text) +
                                 " is a flagged answer: settle it with marvent scan --fix, or grade "
                                 "with --accept-flags");
                }
                const std::uint8_t code =
                    text.size() == 1 ? kLetterTable[static_cast<unsigned char>(text[0])] : 0;
                if (!code) return fault(quoted(text) + " is not an answer (A to E, or blank)");
                if (column.position > rules_.positions)
                    return fault("an answer for position " + std::to_string(column.position) +
                                 ", but the test has " + std::to_string(rules_.positions) + " questions");
                row_[column.position - 1] = code;
                return true;
            }
        }
        return true;
    }

    // ---- places and faults ----

    // The column (in characters, from 1) of the byte `p` on the current line.
    int columnOf(const char* p) const {
        const std::string_view before(text_.data() + lineStart_, p - (text_.data() + lineStart_));
        return static_cast<int>(utf8Length(before)) + 1;
    }
    bool fault(int line, int column, std::string message) {
        faults_.push_back({line, column, std::move(message)});
        return false;
    }
    void fieldFault(const char* field, std::string message) {
        fault(line_, columnOf(field), std::move(message));
    }
    void rowFault(int line, std::string message) { fault(line, 0, std::move(message)); }
    // A row of fewer fields than the header. In the results of take it is a line whose hand-in was cut
    // short (a power loss): told, not marked, and the whole rows are marked.
    void shortRow(std::size_t fields, std::size_t header) {
        if (takeResults_) {
            faults_.push_back(
                {line_, 0, "a cut line (a hand-in interrupted as it was written): not marked", true});
            return;
        }
        rowFault(line_,
                 "the row has " + std::to_string(fields) + " fields, the header " + std::to_string(header));
    }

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
    Roster& out_;
    const AnswerSink& sink_;
    std::vector<CsvFault>& faults_;
    std::vector<std::uint8_t> row_;  // the answers of the row being read, by position
    char separator_ = ',';
    bool takeResults_ = false;       // the header is that of take's results: "finished,student,..."
    std::array<bool, 256> stops_{};  // the bytes at which an unquoted field may end: separator, CR, LF, quote
    std::vector<Column> columns_;
    std::vector<int> slots_;            // per column: the answer's place in the row, or -1
    std::vector<std::size_t> runEnds_;  // per column: the first column from it that is no answer
    std::unique_ptr<bool[]> inOrder_;   // per column: the places of the answers from it follow one another
    std::size_t at_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
};

}  // namespace

void readResponses(std::string_view content, const ResponseRules& rules, Roster& roster,
                   const AnswerSink& sink, std::vector<CsvFault>& faults) {
    SheetReader(content, rules, roster, sink, faults).read();
}

}  // namespace marvent
