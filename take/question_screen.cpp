/*
 * Shows one question and turns keys into a change of its answer or the number of the question to
 * show next. drawQuestion paints once what stays; showAnswer repaints the answer and the count on
 * every turn of the loop, so a change shows before the next wait. Answers go straight into the
 * sitting.
 */
#include "take/question_screen.h"

#include "codepage/letter_case.h"
#include "quiz/answer_letter.h"
#include "take/take_screen.h"

namespace marvent {

namespace {

constexpr int kFirstLineRow = 5, kSoFarRow = 15, kPromptRow = 17;
constexpr std::string_view kPrompt = "YOUR ANSWER (A-E): ";

// "ANSWERED 2 OF 20", blanks before it up to the width it has with every question answered.
std::string answeredLine(const Sitting& s) {
    // For 20 questions the full width is 2 * 2 + 13 = 17, so "ANSWERED 2 OF 20" gets one blank.
    // The count cannot exceed the questions, so the subtraction does not wrap.
    const std::string n = std::to_string(s.questions());
    const std::string text = "ANSWERED " + std::to_string(s.answered()) + " OF " + n;
    return std::string(2 * n.size() + 13 - text.size(), ' ') + text;
}

void drawQuestion(Console& c, const Sitting& s, int at) {
    clearTakeScreen(c);
    drawTitleBox(c, "QUESTION " + std::to_string(at + 1) + " OF " + std::to_string(s.questions()),
                 answeredLine(s));
    const Question& q = s.quiz.questions[at];
    for (int k = 1; k <= kQuestionLines; ++k) writeText(c, kFirstLineRow + k - 1, 1, q.trimmedLine(k));
    drawHintBox(c, "A-E: ANSWER   LEFT/RIGHT, PGUP/PGDN: MOVE   DEL: TAKE BACK   F10: EXIT");
}

void showAnswer(Console& c, const Sitting& s, int at) {
    const char a = s.answers[at];
    // The three blanks make a letter as long as "NONE", which it may replace.
    writeText(c, kSoFarRow, 5,
              std::string("YOUR ANSWER SO FAR: ") + (a == ' ' ? "NONE" : std::string(1, a)) + "   ");
    const std::string answered = answeredLine(s);
    writeText(c, 2, 79 - static_cast<int>(answered.size()), answered);
    writeText(c, kPromptRow, 5, kPrompt);
}

}  // namespace

int showQuestion(Console& c, Sitting& s, int at) {
    drawQuestion(c, s, at);
    for (;;) {
        showAnswer(c, s, at);
        const Key k = readKey(c);
        if (!k.extended()) {
            const char ch = asciiUpper(static_cast<char>(k.ch));
            if (isAnswerLetter(ch)) {
                // Moves on even if the letter is unchanged; after the last question at + 1 equals
                // questions(), the overview.
                s.answers[at] = ch;
                return at + 1;
            }
            if (ch == ' ') {
                s.answers[at] = ' ';
                continue;
            }
            c.beep();
            continue;
        }
        switch (k.scan) {
            case scan::kLeft:
            case scan::kPgUp:
                if (at > 0) return at - 1;
                c.beep();
                break;
            case scan::kRight:
            case scan::kPgDn: return at + 1;
            case scan::kHome: return 0;
            case scan::kEnd: return s.questions();
            case scan::kDel: s.answers[at] = ' '; break;
            default: c.beep(); break;
        }
    }
}

}  // namespace marvent
