/*
 * Turns the bytes of a CSV file into questions. The first row is mapped from column names to
 * positions, and the presence of a line column picks which of two row readers fills each question.
 * The rows are read one ahead of the one being handled, because the end of a row's last field is
 * told by where the next row begins. Faults of the first row become notes of the whole input,
 * those of a later row become errors of its question.
 */
#include "formats/csv_quiz_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>

#include "codepage/letter_case.h"
#include "formats/csv.h"
#include "formats/input_text.h"
#include "formats/reader_base.h"
#include "quiz/answer_letter.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

// The values index both kNames and index_, so the order here and there has to be the same. Line k
// is Line1 + k - 1 and choice c, from 0, is ChoiceA + c: line8 is 5 + 7 = 12, which leaves 13 for
// the question and 14 to 18 for the choices.
enum Column {
    Number,
    Master,
    Reference,
    Answer,
    StudentAnswer,
    Line1,
    QuestionText = Line1 + 8,
    ChoiceA,
    kColumns = ChoiceA + 5
};

// In the order of Column, and in lower case because a header name is lowered before it is looked
// up here.
constexpr std::array<std::string_view, kColumns> kNames = {
    "number", "master", "reference", "answer", "student_answer", "line1",    "line2", "line3",
    "line4",  "line5",  "line6",     "line7",  "line8",          "question", "a",     "b",
    "c",      "d",      "e"};

constexpr const char* kLayouts =
    "the first row names the columns: number,master,reference,answer,student_answer,line1,...,line8 or "
    "number,question,A,B,C,D,E,answer";

// A text of nothing but blanks and tabs gives an empty view, which the callers take as "not filled
// in".
std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Serves one call of read(), which moves the result out of in_.
class Reader : ReaderBase {
  public:
    using ReaderBase::ReaderBase;

    ImportedInput read() {
        CsvReader csv(src_.text(), detectSeparator(src_.text()));
        // The row read and the one behind it (where the last field of the row read ends), each with the
        // faults found in it.
        rows_.assign(2, CsvRow());
        std::vector<CsvFault> faults[2];
        if (!csv.next(rows_[0], faults[0])) {
            in_.notes.push_back({NoteKind::Error, {1, 1}, std::string("no rows: ") + kLayouts});
            return std::move(in_);
        }
        if (!columns(rows_[0])) return std::move(in_);
        for (const CsvFault& f : faults[0])
            in_.notes.push_back({NoteKind::Error, {f.line, f.column}, f.message});
        if (in_.unreadable()) return std::move(in_);
        int number = 0;
        // Each turn swaps the row read ahead to the front and reads the following one into the
        // place behind it. At the first turn this overwrites the header row, whose names are by
        // then kept in index_.
        for (bool more = csv.next(rows_[1], faults[1]); more;) {
            std::swap(rows_[0], rows_[1]);
            std::swap(faults[0], faults[1]);
            // After the swap these are the faults of the row before, and next() only appends, so
            // they would be told again for the wrong question.
            faults[1].clear();
            more = csv.next(rows_[1], faults[1]);
            // With no row behind, rows_ shrinks to one, so that endOf() takes the open end and not
            // the place of a row already handled.
            if (!more) rows_.resize(1);
            const CsvRow& row = rows_[0];
            if (std::all_of(row.fields.begin(), row.fields.end(),
                            [](const CsvField& f) { return trim(f.text).empty(); }))
                continue;
            ImportedQuestion q;
            q.number = ++number;
            q.place = {row.line, 1};
            for (const CsvFault& f : faults[0]) q.error({f.line, f.column}, f.message);
            // Surplus fields that are blank pass, as separators at the end of a row make them; of
            // the others the first alone is told.
            for (std::size_t i = width_; i < row.fields.size(); ++i) {
                if (trim(row.fields[i].text).empty()) continue;
                q.error(placeOf(row.fields[i]), "a field beyond the columns that the first row names");
                break;
            }
            if (lossless_)
                readLossless(0, q);
            else
                readChoices(0, q);
            if (!in_.add(std::move(q))) break;
        }
        return std::move(in_);
    }

  private:
    static TextPlace placeOf(const CsvField& f) { return {f.line, f.column}; }

    // Fills index_ and picks the layout; false ends the reading, with the reason in the notes. For
    // "number,notes,question,a,b,answer" the question is at 2, width_ is 6, and "notes" gets a
    // warning but still counts as a column.
    bool columns(const CsvRow& header) {
        width_ = header.fields.size();
        index_.fill(-1);
        for (std::size_t i = 0; i < header.fields.size(); ++i) {
            const CsvField& f = header.fields[i];
            const std::string name = asciiLowered(trim(f.text));
            const auto it = std::find(kNames.begin(), kNames.end(), name);
            if (it == kNames.end()) {
                in_.notes.push_back(
                    {NoteKind::Warning, placeOf(f), "the column \"" + f.text + "\" is not read"});
                continue;
            }
            const std::size_t c = static_cast<std::size_t>(it - kNames.begin());
            // The first of two columns with one name stays mapped.
            if (index_[c] >= 0) {
                in_.notes.push_back({NoteKind::Error, placeOf(f), "a second column \"" + name + "\""});
                continue;
            }
            index_[c] = static_cast<int>(i);
        }
        bool anyLine = false;
        for (int k = 0; k < 8; ++k) anyLine |= index_[Line1 + k] >= 0;
        // One line column is enough for the lossless layout, and the question and choice columns
        // are then not read even if they are there. Lines without a column are read as empty.
        lossless_ = anyLine;
        if (!anyLine && index_[QuestionText] < 0) {
            in_.notes.push_back({NoteKind::Error, {header.line, 1}, kLayouts});
            return false;
        }
        if (!lossless_ && index_[Answer] < 0) {
            in_.notes.push_back(
                {NoteKind::Error,
                 {header.line, 1},
                 "no column \"answer\" in the first row: the choices layout reads the columns "
                 "number, question, A to E and answer (their names in any case)"});
            return false;
        }
        return !in_.unreadable();
    }

    // Null both when the first row has no such column and when this row is too short to reach it;
    // the callers treat the two alike.
    const CsvField* field(std::size_t r, Column c) const {
        const int i = index_[c];
        if (i < 0 || static_cast<std::size_t>(i) >= rows_[r].fields.size()) return nullptr;
        return &rows_[r].fields[static_cast<std::size_t>(i)];
    }

    // Where the text of field `f` of row `r` ends: the next field, or the next row.
    TextPlace endOf(std::size_t r, const CsvField* f) const {
        const auto& fields = rows_[r].fields;
        // `f` has to point into this very row's fields, as field() returns it, since its index is
        // found by pointer difference.
        const std::size_t i = static_cast<std::size_t>(f - fields.data());
        if (i + 1 < fields.size()) return placeOf(fields[i + 1]);
        if (r + 1 < rows_.size()) return {rows_[r + 1].line, 1};
        return {INT_MAX, 1};
    }

    // The text of a field in the file's bytes, one line of it; a line break is an error.
    std::string oneLine(std::size_t r, const CsvField* f, std::string_view what, ImportedQuestion& q) {
        // A missing field reads as empty text, so a short row is no error here.
        if (!f) return {};
        if (f->text.find('\n') != std::string::npos) {
            q.error(placeOf(*f), std::string(what) + " holds a line break");
            return {};
        }
        StorableText t(src_, placeOf(*f), endOf(r, f), q.notes);
        return t.line(withoutTrailingBlanks(f->text));
    }

    // A field of at most `width` characters, filled with blanks.
    void fixedField(std::size_t r, Column c, std::size_t width, std::string& out, ImportedQuestion& q) {
        const CsvField* f = field(r, c);
        const std::string what = "the " + std::string(kNames[c]);
        std::string text = oneLine(r, f, what, q);
        // Without a field the text is empty and never too long, so `f` is not null where it is
        // dereferenced.
        if (text.size() > width) {
            q.error(placeOf(*f), what + " holds " + std::to_string(text.size()) +
                                     " characters; it holds at most " + std::to_string(width));
            return;
        }
        // Filled up to the record's fixed width: "ab" in a field of 3 becomes "ab ".
        text.resize(width, ' ');
        out = text;
    }

    void readLossless(std::size_t r, ImportedQuestion& q) {
        q.lossless = true;
        // The record has to exist before the lines and fixed fields below are written into it.
        q.record.emplace();
        for (int k = 1; k <= 8; ++k) {
            const CsvField* f = field(r, static_cast<Column>(Line1 + k - 1));
            const std::string what = "line " + std::to_string(k);
            const std::string text = oneLine(r, f, what, q);
            if (text.size() > static_cast<std::size_t>(kLineWidth)) {
                q.error(placeOf(*f), what + " holds " + std::to_string(text.size()) +
                                         " characters; a line holds at most 79");
            } else {
                q.record->setLine(k, text);
            }
        }
        fixedField(r, Answer, 1, q.record->answer, q);
        fixedField(r, Reference, 3, q.record->reference, q);
        fixedField(r, StudentAnswer, 1, q.record->studentAnswer, q);
        if (const CsvField* f = field(r, Master); f && !trim(f->text).empty()) {
            const std::string_view t = trim(f->text);
            int v = 0;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // from_chars stops without an error at the first character that is no digit, so "12x"
            // is caught only by the test of `end`. The range is that of the 16-bit field the
            // number goes into.
            if (ec != std::errc() || end != t.data() + t.size() || v < -32768 || v > 32767) {
                q.error(placeOf(*f), "the master number is a whole number from -32768 to 32767");
            } else {
                q.record->masterNumber = static_cast<std::int16_t>(v);
                q.masterGiven = true;
            }
        }
    }

    void readChoices(std::size_t r, ImportedQuestion& q) {
        if (const CsvField* f = field(r, QuestionText)) {
            StorableText t(src_, placeOf(*f), endOf(r, f), q.notes);
            std::string_view rest = f->text;
            for (;;) {
                const std::size_t nl = rest.find('\n');
                // At the last line nl is npos, and substr then takes all that is left. "a\nb"
                // gives two stem lines.
                q.stem.push_back(t.line(withoutTrailingBlanks(rest.substr(0, nl))));
                if (nl == std::string_view::npos) break;
                rest.remove_prefix(nl + 1);
            }
        }
        // The last choice filled in decides how many there are. With A, B and D filled, last is 3
        // and the empty C is an error, as leaving it out quietly would move D to C and shift the
        // answer; empty choices at the end are simply not there.
        int last = -1;
        for (int c = 0; c < 5; ++c) {
            const CsvField* f = field(r, static_cast<Column>(ChoiceA + c));
            if (f && !trim(f->text).empty()) last = c;
        }
        for (int c = 0; c <= last; ++c) {
            const CsvField* f = field(r, static_cast<Column>(ChoiceA + c));
            const char letter = letterOf(c);
            if (!f || trim(f->text).empty()) {
                q.error(f ? placeOf(*f) : q.place,
                        std::string("choice ") + letter + " is empty, and a later one is not");
                continue;
            }
            std::string text(f->text);
            // A choice is one line, so its line breaks become blanks.
            std::replace(text.begin(), text.end(), '\n', ' ');
            StorableText t(src_, placeOf(*f), endOf(r, f), q.notes);
            q.choices.push_back(t.line(trim(text)));
        }
        // Counted from `last` and not from q.choices, so that a gap already told does not also
        // change the count.
        const int n = last + 1;
        if (n < 2)
            q.error(q.place,
                    std::to_string(n) + (n == 1 ? " choice" : " choices") + "; a question has at least 2");
        const CsvField* a = field(r, Answer);
        const std::string letter = a ? std::string(trim(a->text)) : "";
        const char l = letter.size() == 1 ? asciiUpper(letter[0]) : '\0';
        // The letter is matched in either case and has to be one of the n choices present. The
        // size is tested first, so the '\0' standing for "no single letter" never gets to
        // choiceIndex().
        if (letter.size() != 1 || choiceIndex(l, n) < 0) {
            // With no choices at all, max() keeps the letter named in the message at A.
            q.error(a ? placeOf(*a) : q.place, "the answer names none of the choices A to " +
                                                   std::string(1, letterOf(std::max(n - 1, 0))));
        } else {
            q.answer = choiceIndex(l, n);
        }
    }

    std::vector<CsvRow> rows_;
    // For each Column its position in a row, or -1 when the first row does not name it.
    std::array<int, kColumns> index_{};
    // Fields in the first row, the unknown ones included; what lies beyond is surplus.
    std::size_t width_ = 0;
    bool lossless_ = false;
};

}  // namespace

ImportedInput readCsvQuiz(std::string_view bytes, TextFolding* folding, std::size_t most,
                          const QuestionSink& sink) {
    return Reader(bytes, folding, most, sink).read();
}

}  // namespace marvent
