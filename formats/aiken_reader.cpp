/*
 * Turns Aiken text into questions by walking its lines once. The open question in q_ is the state:
 * a line opens one, extends its stem or choices, or closes it, and finish hands it to in_ and
 * empties q_. Faults are recorded on the question itself, so a faulty one is still handed on and
 * reading continues behind it. blankSeen_ and skipping_ belong to the open question and are reset
 * by start.
 */
#include "formats/aiken_reader.h"

#include <optional>

#include "codepage/letter_case.h"
#include "formats/input_text.h"
#include "formats/reader_base.h"
#include "quiz/answer_letter.h"

namespace marvent {

namespace {

bool isBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Where the text of choice `letter` begins in `line`: "A. text", "A." alone, "A) text" or "A)text" (not
// when `strict`: the first line of a question is its stem unless a blank or its end follows the mark).
std::optional<std::size_t> aikenMark(std::string_view line, char letter, bool strict = false) {
    if (line.size() < 2 || line[0] != letter) return std::nullopt;
    if (line[1] == ')') {
        if (line.size() > 2 && line[2] == ' ') return 3;
        if (strict && line.size() > 2) return std::nullopt;
        return 2;
    }
    // "A. x" gives 3 and "A." gives 2, but "A.x" is no mark, unlike "A)x".
    if (line[1] == '.' && (line.size() == 2 || line[2] == ' ')) return line.size() == 2 ? 2 : 3;
    return std::nullopt;
}

// The letter of an "ANSWER: X" line (either case), or 0 for an answer line without one letter; nothing
// when `line` is no answer line.
std::optional<char> answerLine(std::string_view line) {
    if (line.size() < 7) return std::nullopt;
    if (asciiUppered(line.substr(0, 7)) != "ANSWER:") return std::nullopt;
    std::string_view rest = line.substr(7);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    // The zero still counts as an answer line: it ends the question, and answer reports the
    // missing letter. "ANSWER: b " gives 'B', "ANSWER: BC" gives zero.
    if (rest.size() != 1) return '\0';
    return asciiUpper(rest[0]);
}

class Reader : ReaderBase {
  public:
    using ReaderBase::ReaderBase;

    ImportedInput read() {
        LineReader lines(src_.text());
        const char* base = src_.text().data();
        InputLine current;
        // With again set, lines.next is not called and current is handled a second time.
        for (bool again = false; !in_.stopped && (again || lines.next(current));) {
            again = false;
            const std::string_view line = current.text;
            // The line must be a view into src_.text(), since its offset is the distance between
            // the two pointers. Places and StorableText ranges are built on it.
            const std::size_t offset = static_cast<std::size_t>(line.data() - base);
            if (!q_) {
                if (isBlank(line)) continue;
                start(offset);
                // A question may open with choice A and have no stem. The strict form keeps a
                // first line such as "A)text" as stem.
                if (auto mark = aikenMark(line, 'A', true)) {
                    choice(line, offset, *mark);
                } else {
                    stemLine(line, offset);
                }
                continue;
            }
            // After a misplaced line the rest of the question is dropped up to a blank or answer
            // line, so one bad line gives one error. The answer itself is not read.
            if (skipping_) {
                if (isBlank(line))
                    finish();
                else if (answerLine(line))
                    finish();
                continue;
            }
            if (isBlank(line)) {
                if (q_->choices.empty() && q_->stem.empty()) continue;
                blankSeen_ = true;
                continue;
            }
            // Choices must come in order: with two held, only C is taken as a mark, and a "D.
            // text" line falls through to the errors below.
            const char next = letterOf(static_cast<int>(q_->choices.size()));
            if (auto letter = answerLine(line)) {
                answer(*letter, offset);
                finish();
            } else if (auto mark = aikenMark(line, next); mark && q_->choices.size() < 26) {
                choice(line, offset, *mark);
            } else if (q_->choices.empty() && !blankSeen_) {
                // The stem grows only until the first choice or blank line. A blank does not end
                // the question by itself: the next choice or the answer may still follow it.
                stemLine(line, offset);
            } else if (blankSeen_) {
                q_->error(q_->place, "no \"ANSWER: \" line ends the question");
                finish();
                // finish has emptied q_, so the repeated line takes the opening branch and cannot
                // come back here unread.
                again = true;  // the line begins the next question
            } else {
                q_->error(src_.place(offset), std::string("a line here is choice ") + next + " (\"" + next +
                                                  ". text\") or \"ANSWER: letter\"");
                skipping_ = true;
            }
        }
        if (q_ && !in_.stopped) {
            // A question being skipped already has its error, so the end of the text adds no
            // second one.
            if (!skipping_) q_->error(q_->place, "no \"ANSWER: \" line ends the question");
            finish();
        }
        // The result is moved out of the member, so read serves one call for each Reader.
        return std::move(in_);
    }

  private:
    void start(std::size_t offset) {
        q_.emplace();
        // Faulty questions take a number too, so the numbers follow the order in the text.
        q_->number = ++number_;
        q_->place = src_.place(offset);
        blankSeen_ = skipping_ = false;
    }
    // The stem is one paragraph: its lines are joined by one blank.
    void stemLine(std::string_view line, std::size_t offset) {
        StorableText t(src_, offset, offset + line.size(), q_->notes);
        if (q_->stem.empty()) {
            q_->stem.push_back(t.line(withoutTrailingBlanks(line)));
            return;
        }
        // Blank lines never get here, so a first character is always found. Leading blanks are cut
        // because the join adds its own.
        const std::size_t first = line.find_first_not_of(" \t");
        q_->stem[0] += ' ' + t.line(withoutTrailingBlanks(line.substr(first)));
    }
    void choice(std::string_view line, std::size_t offset, std::size_t mark) {
        blankSeen_ = false;
        std::string_view text = withoutTrailingBlanks(line.substr(mark));
        StorableText t(src_, offset + mark, offset + line.size(), q_->notes);
        q_->choices.push_back(t.line(text));
    }
    void answer(char letter, std::size_t offset) {
        // The checks on the count and on the letter are independent, so one answer line can add
        // two errors. The answer is set only when the letter names a choice held.
        const int n = static_cast<int>(q_->choices.size());
        const TextPlace at = src_.place(offset);
        if (n < 2)
            q_->error(at, std::to_string(n) + (n == 1 ? " choice" : " choices") +
                              " before \"ANSWER:\"; a question has at least 2");
        if (n > 5) q_->error(at, std::to_string(n) + " choices; a question has at most 5");
        if (letter == '\0') {
            q_->error(at, "\"ANSWER:\" is followed by one letter, as \"ANSWER: B\"");
        } else if (choiceIndex(letter, n) < 0) {
            // Where char is signed, a byte from 128 up is negative and is shown as '?', since
            // alone it is not valid UTF-8.
            q_->error(
                at, std::string("the answer ") + (letter < 0 ? '?' : letter) + " names none of the choices");
        } else {
            q_->answer = choiceIndex(letter, n);
        }
    }
    void finish() {
        in_.add(std::move(*q_));
        q_.reset();
    }

    std::optional<ImportedQuestion> q_;
    bool blankSeen_ = false;
    bool skipping_ = false;
    int number_ = 0;
};

}  // namespace

ImportedInput readAiken(std::string_view bytes, TextFolding* folding, std::size_t most,
                        const QuestionSink& sink) {
    return Reader(bytes, folding, most, sink).read();
}

}  // namespace marvent
