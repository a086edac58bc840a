#include "formats/csv_quiz_writer.h"

#include "formats/csv.h"
#include "formats/imported_question.h"
#include "formats/text_out.h"

namespace marvent {

namespace {

std::string text(std::string_view fileText) {
    std::string out;
    appendUtf8(withoutTrailingBlanks(fileText), out);
    return out;
}

}  // namespace

std::string writeCsvQuiz(const Quiz& quiz, const CsvLayout& layout, std::vector<ExportFault>& faults) {
    const char sep = layout.separator;
    std::string out = layout.byteOrderMark ? "\xEF\xBB\xBF" : "";
    if (layout.choices) {
        out += csvRow({"number", "question", "A", "B", "C", "D", "E", "answer"}, sep);
    } else {
        out += csvRow({"number", "master", "reference", "answer", "student_answer", "line1", "line2", "line3",
                       "line4", "line5", "line6", "line7", "line8"},
                      sep);
    }
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const Question& q = quiz.questions[i];
        const int number = static_cast<int>(i) + 1;
        fields.assign(1, std::to_string(number));
        if (layout.choices) {
            const auto form = choiceForm(q, number, faults);
            if (!form) continue;
            std::string stem;
            for (std::size_t k = 0; k < form->stem.size(); ++k) {
                if (k > 0) stem += '\n';
                appendUtf8(form->stem[k], stem);
            }
            fields.push_back(std::move(stem));
            for (std::size_t c = 0; c < 5; ++c)
                fields.push_back(c < form->choices.size() ? text(form->choices[c]) : "");
            fields.emplace_back(1, static_cast<char>('A' + form->answer));
        } else {
            fields.push_back(std::to_string(q.masterNumber));
            fields.push_back(text(q.reference));
            fields.push_back(text(q.answer));
            fields.push_back(text(q.studentAnswer));
            for (const std::string& line : q.lines) fields.push_back(text(line));
        }
        out += csvRow(fields, sep);
    }
    return out;
}

}  // namespace marvent
