/*
 * Splits a question's lines into a stem and lettered choices. One pass asks of each line whether
 * it opens the next expected letter: if so it starts a choice, and if not it joins the latest
 * choice, or the stem while there is none. The result holds its own strings, apart from the
 * question's.
 */
#include "quiz/choices.h"

#include "quiz/answer_letter.h"

namespace marvent {

namespace {

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view trimRight(std::string_view s) {
    std::size_t n = s.size();
    // A stored line is mostly the blanks that fill it to 79 bytes: passed over eight at a time.
    constexpr std::string_view kBlanks = "        ";
    // Passes over spaces only; the loop after it takes the remainder and other white space, so 20
    // trailing spaces go in two steps of eight and four of one.
    while (n >= kBlanks.size() && s.substr(n - kBlanks.size(), kBlanks.size()) == kBlanks)
        n -= kBlanks.size();
    while (n > 0 && isSpace(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string_view trimLeft(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && isSpace(s[i])) ++i;
    return s.substr(i);
}

}  // namespace

std::string Choice::text() const {
    std::string out;
    for (const std::string& l : lines) {
        if (l.empty()) continue;
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

// The pointer leads into `choices` and lasts only while that vector is unchanged. Null for an
// answer that is not exactly one character.
const Choice* RecognisedQuestion::answerChoice(std::string_view answer) const {
    if (answer.size() != 1) return nullptr;
    for (const Choice& c : choices)
        if (c.letter == answer[0]) return &c;
    return nullptr;
}

// The offset counts from the start of the untrimmed line: 4 for "(B) Paris" and B. A mark without
// text gives the line's length.
std::optional<std::size_t> choiceMark(std::string_view line, char letter) {
    std::size_t i = 0;
    while (i < line.size() && isSpace(line[i])) ++i;
    if (i < line.size() && line[i] == '(') ++i;
    if (i >= line.size() || line[i] != letter) return std::nullopt;
    ++i;
    if (i >= line.size() || (line[i] != ')' && line[i] != '.' && line[i] != ':')) return std::nullopt;
    ++i;
    // At least one blank follows the mark; the end of the line counts as one (a stored line ends in blanks).
    if (i < line.size() && !isSpace(line[i])) return std::nullopt;
    while (i < line.size() && isSpace(line[i])) ++i;
    return i;
}

std::optional<RecognisedQuestion> recogniseChoices(const Question& q) {
    RecognisedQuestion r;
    int last = kQuestionLines;
    while (last > 0 && trimRight(q.lines[last - 1]).empty()) --last;
    for (int k = 1; k <= last; ++k) {
        const std::string_view line = q.lines[k - 1];
        // Only the next letter in turn opens a choice: straight after A, a line "C. x" is more of
        // A's text.
        const char next = letterOf(static_cast<int>(r.choices.size()));
        if (r.choices.size() < 5) {
            if (auto mark = choiceMark(line, next)) {
                Choice c;
                c.letter = next;
                c.firstLine = k;
                c.lines.emplace_back(trimRight(line.substr(*mark)));
                r.choices.push_back(std::move(c));
                continue;
            }
        }
        if (r.choices.empty()) {
            r.stem.emplace_back(trimRight(line));
        } else {
            r.choices.back().lines.emplace_back(trimLeft(trimRight(line)));
        }
    }
    while (!r.stem.empty() && r.stem.back().empty()) r.stem.pop_back();
    if (r.choices.size() < 2) return std::nullopt;
    return r;
}

}  // namespace marvent
