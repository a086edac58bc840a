/*
 * Builds the whole CSV text in one string: the byte-order mark if asked for, a header row, then
 * one row for each question that the layout can express. RowWriter appends straight to that string
 * and keeps track of separators, so every row is a run of fields closed by end().
 */
#include "formats/csv_quiz_writer.h"

#include "formats/csv.h"
#include "formats/imported_question.h"
#include "formats/text_out.h"
#include "quiz/answer_letter.h"

namespace marvent {

namespace {

// One row written field by field into `out`: each field's text (UTF-8) quoted where it needs it
// (appendCsvField).
class RowWriter {
  public:
    RowWriter(std::string& out, char separator, bool guarded)
        : out_(out), separator_(separator), guarded_(guarded) {}
    // The separator goes before each field but the first of a row, which is why end() has to close
    // one row before the next begins. The guard against formulas comes before the quoting, so that
    // its ' ends up inside the quotes.
    void utf8(std::string_view text) {
        if (!first_) out_ += separator_;
        first_ = false;
        if (guarded_)
            appendCsvField(spreadsheetSafe(text), separator_, out_);
        else
            appendCsvField(text, separator_, out_);
    }
    // File text without its trailing blanks.
    void text(std::string_view fileText) {
        // scratch_ is a member so that its storage serves again for every field.
        scratch_.clear();
        appendUtf8(withoutTrailingBlanks(fileText), scratch_);
        utf8(scratch_);
    }
    void end() {
        out_ += "\r\n";
        first_ = true;
    }

  private:
    std::string scratch_;
    // Held by reference: the string has to outlive the writer.
    std::string& out_;
    char separator_;
    bool guarded_;
    bool first_ = true;
};

}  // namespace

std::string writeCsvQuiz(const QuestionRecords& questions, const CsvLayout& layout,
                         std::vector<ExportFault>& faults, bool keepLines) {
    const char sep = layout.separator;
    std::string out = layout.byteOrderMark ? "\xEF\xBB\xBF" : "";
    // A rough size for a row, to spare regrowing; longer rows still fit.
    out.reserve(questions.size() * 300);
    if (layout.choices) {
        out += csvRow({"number", "question", "A", "B", "C", "D", "E", "answer"}, sep);
    } else {
        out += csvRow({"number", "master", "reference", "answer", "student_answer", "line1", "line2", "line3",
                       "line4", "line5", "line6", "line7", "line8"},
                      sep);
    }
    RowWriter row(out, sep, layout.spreadsheetSafe);
    std::string stem;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        // The position in `questions`, not a count of rows written: if the second of three is left
        // out, the rows are numbered 1 and 3.
        const int number = static_cast<int>(i) + 1;
        if (layout.choices) {
            const auto form = choiceForm(q, number, faults, keepLines);
            if (!form) continue;
            row.utf8(std::to_string(number));
            stem.clear();
            for (std::size_t k = 0; k < form->stem.size(); ++k) {
                if (k > 0) stem += '\n';
                appendUtf8(form->stem[k], stem);
            }
            row.utf8(stem);
            // Five fields are written whatever the number of choices, so that the answer stays
            // under its own heading.
            for (std::size_t c = 0; c < 5; ++c) row.text(c < form->choices.size() ? form->choices[c] : "");
            row.utf8(std::string(1, letterOf(form->answer)));
        } else {
            row.utf8(std::to_string(number));
            row.utf8(std::to_string(q.masterNumber));
            row.text(q.reference);
            row.text(q.answer);
            row.text(q.studentAnswer);
            for (const std::string& line : q.lines) row.text(line);
        }
        row.end();
    }
    return out;
}

}  // namespace marvent
