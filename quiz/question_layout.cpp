#include "quiz/question_layout.h"

#include <algorithm>

#include "quiz/answer_letter.h"
#include "quiz/choices.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

// wrapText's lines put behind those of `out`, so that a whole question is laid out into one list.
void wrapInto(std::string_view text, std::string_view firstIndent, std::string_view nextIndent,
              std::size_t width, std::vector<std::string>& out) {
    // Most texts fit on their first line: that line is the indent and the text without its trailing
    // blanks, which the word loop below would give too, only slower.
    const std::size_t kept = text.find_last_not_of(' ');
    const std::string_view trimmed =
        kept == std::string_view::npos ? std::string_view() : text.substr(0, kept + 1);
    if (firstIndent.size() + trimmed.size() <= width) {
        out.push_back(std::string(firstIndent).append(trimmed));
        return;
    }

    // Blanks between words are kept as written, so each line is its indent and one stretch of `text`:
    // the stretch is tracked as [from, to) and the line made once, when it is full.
    std::string_view indent = firstIndent;
    std::size_t from = 0, to = 0;
    const auto length = [&] { return indent.size() + (to - from); };
    const auto endLine = [&] {
        out.push_back(std::string(indent).append(text.substr(from, to - from)));
        indent = nextIndent;
    };
    std::size_t i = 0;
    bool empty = true;
    while (i < text.size()) {
        // The next word and the blanks before it.
        std::size_t blanks = i;
        while (blanks < text.size() && text[blanks] == ' ') ++blanks;
        std::size_t end = blanks;
        while (end < text.size() && text[end] != ' ') ++end;
        if (blanks == text.size()) break;  // trailing blanks
        if (!empty && length() + (blanks - i) + (end - blanks) > width) {
            endLine();
            from = blanks;  // the blanks at the break are dropped
        }
        to = blanks;  // at the start of the text: its leading blanks, as written
        // A word longer than the room left is broken at the line's end.
        while (length() + (end - to) > width) {
            to += width > length() ? width - length() : 0;
            endLine();
            from = to;
        }
        to = end;
        empty = false;
        i = end;
    }
    endLine();
}

}  // namespace

bool isSoftBreak(std::string_view line, std::string_view next) {
    const std::size_t kept = line.find_last_not_of(' ');
    if (kept == std::string_view::npos || next.empty() || next[0] == ' ') return false;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        if (choiceMark(next, letter)) return false;
    const std::size_t word = std::min(next.find(' '), next.size());
    return kept + 1 + 1 + word > kLineWidth;
}

std::vector<std::string> wrapText(std::string_view text, std::string_view firstIndent,
                                  std::string_view nextIndent, std::size_t width) {
    std::vector<std::string> out;
    wrapInto(text, firstIndent, nextIndent, width, out);
    return out;
}

std::vector<std::string> layoutQuestion(const std::vector<std::string>& stem,
                                        const std::vector<std::string>& choices) {
    std::vector<std::string> lines;
    lines.reserve(stem.size() + choices.size());
    for (const std::string& s : stem) wrapInto(s, "", "", kLineWidth, lines);
    for (std::size_t c = 0; c < choices.size(); ++c) {
        const std::string mark = std::string(1, letterOf(c)) + ". ";
        wrapInto(choices[c], mark, "   ", kLineWidth, lines);
    }
    return lines;
}

}  // namespace marvent
