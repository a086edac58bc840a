// What every reader of an exchange format gives: the questions of one input with their places, in one of
// two forms, and the one conversion of such a question into the record the file stores.
//   - The multiple-choice form (GIFT, Aiken, Moodle XML, CSV's choices layout, JSON without "lines"): the
//     stem lines, the choice texts and the right choice; it is laid out into the eight lines as an append
//     would store them.
//   - The lossless form (CSV's line1..line8, JSON's "lines"): the record's fields as the input carries them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "formats/source_text.h"
#include "quiz/question.h"

namespace marvent {

struct ImportedQuestion {
    TextPlace place;    // where it starts in its input
    int number = 1;     // its place among the questions of the input, from 1
    std::string title;  // the name the input gives it (UTF-8), if any

    // The multiple-choice form, in the file's bytes.
    std::vector<std::string> stem;
    std::vector<std::string> choices;
    int answer = 0;  // the right choice, from 0

    // The lossless form: every field of `record` as carried; the master number only when `masterGiven`.
    bool lossless = false;
    std::optional<Question> record;  // made by the reader of a lossless input
    bool masterGiven = false;

    std::vector<ImportNote> notes;  // an error among them makes the question bad

    bool bad() const;
    // "question 3" or "question 3 (Capitals)", for messages.
    std::string label() const;
    void error(TextPlace at, std::string message) {
        notes.push_back({NoteKind::Error, at, std::move(message)});
    }
    void warning(TextPlace at, std::string message) {
        notes.push_back({NoteKind::Warning, at, std::move(message)});
    }
};

// The header values that a lossless input carries (JSON), restored by an import that replaces the file's
// questions: each only when the input gives it.
struct ImportedHeader {
    std::optional<std::string> headerText;  // 5 bytes
    bool gradeGiven = false;
    std::int16_t gradeValue = 0;
    std::string studentName = std::string(25, ' ');
    std::int16_t gradeCount = 0;
};

// No bound on the questions a reader keeps.
constexpr std::size_t kAllQuestions = SIZE_MAX;

// Takes each question as a reader finishes it; false when it wants no more.
using QuestionSink = std::function<bool(ImportedQuestion&&)>;

struct ImportedInput {
    std::vector<ImportedQuestion> questions;
    // A reader keeps at most `most` questions: it stops at the first one past them, kept last so that its
    // place can be told, sets `stopped` and reads the input no further (nor holds more of it).
    std::size_t most = kAllQuestions;
    // When set, each question goes here as it is read, in place of `questions` (so that a long input is
    // never held as questions whole), and the reader stops when it returns false.
    QuestionSink sink;
    bool stopped = false;
    std::size_t read = 0;  // the questions read
    // Keeps `q` or hands it to the sink; false when the reader must stop.
    bool add(ImportedQuestion&& q);
    std::vector<ImportNote> notes;  // about the input as a whole; an error among them makes it unreadable
    std::optional<ImportedHeader> header;

    bool unreadable() const;
};

// The record of `q`: the multiple-choice form laid out (each stem line word-wrapped at 79 columns, then
// "A. text" and so on), the lossless form as carried. A question that needs more than eight lines is an
// error; a line 1 that begins with "0", which the file would read as the end of the list, gets one
// leading blank (multiple-choice form) or is kept (lossless form), with a warning, as is a lossless
// answer other than A to E. Nothing when `q` is or
// becomes bad; its notes tell why. The lossless record is moved out of `q`.
std::optional<Question> questionRecord(ImportedQuestion& q);
// The same without a copy: the lossless record of `q`, or the other form laid out into `scratch`, whose
// strings keep their storage for the next question; nothing for none.
const Question* questionRecord(ImportedQuestion& q, Question& scratch);

// `text` without the blanks at its end.
std::string_view withoutTrailingBlanks(std::string_view text);

}  // namespace marvent
