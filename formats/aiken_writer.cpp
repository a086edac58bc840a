/*
 * Writes each question that choiceForm accepts as a stem line, lettered choice lines and an answer
 * line. A refused question adds its fault to the caller's list and leaves no text.
 */
#include "formats/aiken_writer.h"

#include "formats/text_out.h"
#include "quiz/answer_letter.h"

namespace marvent {

std::string writeAiken(const QuestionRecords& questions, std::vector<ExportFault>& faults) {
    std::string out;
    out.reserve(questions.size() * 300);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const auto form = choiceForm(questions[i], static_cast<int>(i) + 1, faults);
        if (!form) continue;
        // Testing the output, not the index, avoids a leading blank line when the first questions
        // are refused.
        if (!out.empty()) out += '\n';
        bool any = false;
        for (const std::string& s : form->stem) {
            if (s.empty()) continue;
            if (any) out += ' ';
            appendUtf8(s, out);
            any = true;
        }
        // Without stem text the question starts directly at choice A.
        if (any) out += '\n';
        for (std::size_t c = 0; c < form->choices.size(); ++c) {
            out += letterOf(c);
            out += '.';
            // An empty choice is written as "A." with no trailing blank, a form that aikenMark
            // accepts.
            if (!form->choices[c].empty()) {
                out += ' ';
                appendUtf8(form->choices[c], out);
            }
            out += '\n';
        }
        out += "ANSWER: ";
        out += letterOf(form->answer);
        out += '\n';
    }
    return out;
}

}  // namespace marvent
