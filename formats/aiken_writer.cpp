#include "formats/aiken_writer.h"

namespace marvent {

std::string writeAiken(const Quiz& quiz, std::vector<ExportFault>& faults) {
    std::string out;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const auto form = choiceForm(quiz.questions[i], static_cast<int>(i) + 1, faults);
        if (!form) continue;
        if (!out.empty()) out += '\n';
        std::string stem;
        for (const std::string& s : form->stem) {
            if (s.empty()) continue;
            if (!stem.empty()) stem += ' ';
            stem += s;
        }
        if (!stem.empty()) out += stem + '\n';
        for (std::size_t c = 0; c < form->choices.size(); ++c) {
            out += static_cast<char>('A' + c);
            out += '.';
            if (!form->choices[c].empty()) out += ' ' + form->choices[c];
            out += '\n';
        }
        out += "ANSWER: ";
        out += static_cast<char>('A' + form->answer);
        out += '\n';
    }
    return out;
}

}  // namespace marvent
