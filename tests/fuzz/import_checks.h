// What every reader of an exchange format keeps to on any input, checked by its fuzz target: places
// inside the input, records of the file's shape, multiple-choice questions with 2 to 5 choices and one
// right one, and the writers taking whatever was read. The good records come back as a Quiz.
#pragma once

#include <cstdlib>
#include <string_view>

#include "formats/imported_question.h"
#include "formats/input_text.h"
#include "formats/json_quiz_reader.h"
#include "formats/json_quiz_writer.h"
#include "quizfile/record_layout.h"

namespace marvent::fuzz {

inline void check(bool ok) {
    if (!ok) std::abort();
}

inline void checkPlace(const ImportNote& n, int lines) {
    check(n.place.line >= 1 && n.place.line <= lines + 1 && n.place.column >= 1);
    check(!n.message.empty());
}

inline Quiz checkImport(ImportedInput& in, std::string_view bytes) {
    const int lines = static_cast<int>(splitLines(bytes).size());
    for (const ImportNote& n : in.notes) checkPlace(n, lines);
    Quiz quiz;
    for (ImportedQuestion& q : in.questions) {
        const bool wasBad = q.bad();
        if (!q.lossless && !wasBad) {
            check(q.choices.size() >= 2 && q.choices.size() <= 5);
            check(q.answer >= 0 && q.answer < static_cast<int>(q.choices.size()));
        }
        const auto record = questionRecord(q);
        check(record.has_value() == !q.bad());
        check(!wasBad || !record);
        for (const ImportNote& n : q.notes) checkPlace(n, lines);
        if (!record) continue;
        for (const std::string& l : record->lines) check(l.size() == static_cast<std::size_t>(kLineWidth));
        check(record->answer.size() == 1 && record->reference.size() == 3 &&
              record->studentAnswer.size() == 1);
        if (!q.lossless) check(record->lines[0][0] != '0' && record->answer[0] == 'A' + q.answer);
        quiz.questions.push_back(*record);
    }
    return quiz;
}

// Every record goes through the lossless JSON and back unchanged.
inline void checkLossless(const Quiz& quiz) {
    const std::string json = writeJsonQuiz(quiz);
    ImportedInput back = readJsonQuiz(json);
    check(!back.unreadable() && back.questions.size() == quiz.questions.size());
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const auto r = questionRecord(back.questions[i]);
        check(r && r->lines == quiz.questions[i].lines && r->answer == quiz.questions[i].answer &&
              r->reference == quiz.questions[i].reference &&
              r->studentAnswer == quiz.questions[i].studentAnswer &&
              r->masterNumber == quiz.questions[i].masterNumber);
    }
}

}  // namespace marvent::fuzz
