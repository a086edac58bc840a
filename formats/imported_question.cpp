/*
 * Turns questions from the readers into records and decides when a reader must stop. A reader
 * passes each finished question to add, which keeps it or hands it to the sink. questionRecord
 * then takes a lossless record as it is or lays out the stem and choices. Problems go into the
 * question's notes, and an error there makes it bad from then on.
 */
#include "formats/imported_question.h"

#include <algorithm>

#include "codepage/file_text.h"
#include "quiz/answer_letter.h"
#include "quiz/question_layout.h"

namespace marvent {

bool ImportedQuestion::bad() const {
    return std::any_of(notes.begin(), notes.end(),
                       [](const ImportNote& n) { return n.kind == NoteKind::Error; });
}

std::string ImportedQuestion::label() const {
    std::string out = "question " + std::to_string(number);
    if (!title.empty()) out.append(" (").append(title).append(")");
    return out;
}

bool ImportedInput::unreadable() const {
    return std::any_of(notes.begin(), notes.end(),
                       [](const ImportNote& n) { return n.kind == NoteKind::Error; });
}

bool ImportedInput::add(ImportedQuestion&& q) {
    ++read;
    if (sink) {
        stopped = !sink(std::move(q));
    } else {
        questions.push_back(std::move(q));
        // With most at 2 the third question is still kept and then stops the reader. The bound
        // does not apply when a sink is set.
        stopped = read > most;
    }
    return !stopped;
}

std::string_view withoutTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::optional<Question> questionRecord(ImportedQuestion& q) {
    Question r;
    const Question* made = questionRecord(q, r);
    if (!made) return std::nullopt;
    // A pointer other than the scratch record means the lossless record inside q, which is moved
    // out, so q must not be converted again.
    if (made != &r) r = std::move(*q.record);
    return r;
}

const Question* questionRecord(ImportedQuestion& q, Question& scratch) {
    if (q.bad()) return nullptr;
    if (q.lossless) {
        if (!q.record) q.record.emplace();
        const char a = q.record->answer[0];
        if (a == ' ') {
            q.warning(q.place, "the answer is blank; stored as it is");
        } else if (!isAnswerLetter(a)) {
            q.warning(q.place, "the answer \"" + fileTextToUtf8(q.record->answer) +
                                   "\" is none of A to E; stored as it is");
        }
        if (q.record->lines[0].starts_with('0'))
            q.warning(q.place,
                      "line 1 begins with \"0\": the question stays hidden from the printed test, which ends "
                      "there");
        return &*q.record;
    }
    std::vector<std::string> stem;
    // Blanks go first, so that a line of blanks alone counts as empty and is dropped at the end of
    // the stem.
    for (const std::string& s : q.stem) stem.emplace_back(withoutTrailingBlanks(s));
    while (!stem.empty() && stem.back().empty()) stem.pop_back();
    if (!stem.empty() && stem[0].starts_with('0')) {
        // The blank goes in before the layout, so that wrapping counts it: "0 is even" becomes " 0
        // is even".
        stem[0] = std::string(1, ' ').append(stem[0]);
        q.warning(q.place,
                  "line 1 begins with \"0\", which QUIZ.DAT reads as the end of the list: stored with a "
                  "blank before it");
    }
    const std::vector<std::string> lines = layoutQuestion(stem, q.choices);
    if (lines.size() > static_cast<std::size_t>(kQuestionLines)) {
        // The error makes q bad, so a later call returns nothing at once.
        q.error(q.place,
                q.label() + " needs " + std::to_string(lines.size()) + " lines; a question holds at most 8");
        return nullptr;
    }
    // All lines are set, the unused ones to empty, because scratch may still hold the previous
    // question.
    for (std::size_t k = 0; k < kQuestionLines; ++k)
        scratch.setLine(static_cast<int>(k) + 1,
                        k < lines.size() ? std::string_view(lines[k]) : std::string_view());
    scratch.answer.assign(1, letterOf(q.answer));
    scratch.reference.assign(3, ' ');
    scratch.masterNumber = 0;
    scratch.studentAnswer.assign(1, ' ');
    return &scratch;
}

}  // namespace marvent
