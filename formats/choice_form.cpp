/*
 * Reduces a stored question to stem lines, choice texts and an answer index. It recognises the
 * choices, finds the one the answer names, joins the stem and then looks for zero bytes. The first
 * check that fails adds one fault and gives no form, so a question has at most one fault from
 * here.
 */
#include "formats/choice_form.h"

#include "codepage/file_text.h"
#include "quiz/answer_letter.h"
#include "quiz/choices.h"
#include "quiz/question_layout.h"

namespace marvent {

std::optional<ChoiceForm> choiceForm(const Question& q, int number, std::vector<ExportFault>& faults,
                                     bool keepLines) {
    auto r = recogniseChoices(q);
    if (!r) {
        faults.push_back({number,
                          "its choices are not recognised: each choice begins a line with its letter, "
                          "as \"A. \", \"B) \" or \"(C) \", from A on"});
        return std::nullopt;
    }
    const Choice* right = r->answerChoice(q.answer);
    if (!right) {
        const std::string last(1, r->choices.back().letter);
        std::string answer = "blank";
        if (q.answer != " ") answer.assign("\"").append(fileTextToUtf8(q.answer)).append("\"");
        faults.push_back({number, "its answer " + answer + " names none of its choices A to " + last});
        return std::nullopt;
    }
    ChoiceForm form;
    // The index counts from choice A: an answer naming C gives 2.
    form.answer = right->letter - letterOf(0);
    if (keepLines) {
        form.stem = std::move(r->stem);
    } else {
        for (std::size_t k = 0; k < r->stem.size(); ++k) {
            if (k > 0 && isSoftBreak(r->stem[k - 1], r->stem[k]))
                form.stem.back().append(" ").append(r->stem[k]);
            else
                form.stem.push_back(r->stem[k]);  // a copy: the next line is checked against it
        }
    }
    form.choices.reserve(r->choices.size());
    for (const Choice& c : r->choices) form.choices.push_back(c.text());
    bool zero = false;
    // Stem and choices share one flag, so several zero bytes still give a single fault.
    for (const std::string& s : form.stem) zero |= s.find('\0') != std::string::npos;
    for (const std::string& c : form.choices) zero |= c.find('\0') != std::string::npos;
    if (zero) {
        faults.push_back({number,
                          "its text holds a zero byte, which only the lossless layouts of csv and json "
                          "carry"});
        return std::nullopt;
    }
    return form;
}

}  // namespace marvent
