#include "formats/gift_writer.h"

#include <string_view>

#include "formats/text_out.h"

namespace marvent {

namespace {

// ~ = # { } : and the backslash, each behind a backslash.
struct GiftEscapes {
    static bool special(char c) {
        return c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\';
    }
    static void write(char c, std::string& out) {
        out += '\\';
        out += c;
    }
};

// Whether a physical line that begins with `line` would be read as something else than stem text: an
// empty line ends the question, "//" begins a comment.
bool needsEscapedBreak(std::string_view line) {
    const auto first = line.find_first_not_of(' ');
    return first == std::string_view::npos || line.substr(first).starts_with("//");
}

// Whether a text (the stem or an answer) would be read as beginning with a format marker: it then gets
// "[plain]" in front, which the reader takes off.
bool looksLikeFormat(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    for (std::string_view f : {"[html]", "[moodle]", "[plain]", "[markdown]"})
        if (text.substr(first).starts_with(f)) return true;
    return false;
}

}  // namespace

std::string writeGift(const QuestionRecords& questions, std::vector<ExportFault>& faults, bool keepLines) {
    std::string out;
    out.reserve(questions.size() * 300);
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto form = choiceForm(questions[i], number, faults, keepLines);
        if (!form) continue;
        if (!out.empty()) out += '\n';
        out += "::Q";
        out += std::to_string(number);
        out += ":: ";
        if (!form->stem.empty() && looksLikeFormat(form->stem[0])) out += "[plain]";
        for (std::size_t k = 0; k < form->stem.size(); ++k) {
            if (k > 0) {
                // Behind an empty first line a line end would be read as the blank after the title.
                const bool escaped = needsEscapedBreak(form->stem[k]) || (k == 1 && form->stem[0].empty());
                out += escaped ? "\\n" : "\n";
            }
            appendUtf8<GiftEscapes>(form->stem[k], out);
        }
        if (!form->stem.empty()) out += ' ';
        out += '{';
        for (std::size_t c = 0; c < form->choices.size(); ++c) {
            if (c > 0) out += ' ';
            out += static_cast<int>(c) == form->answer ? '=' : '~';
            if (form->choices[c].starts_with('%')) out += '\\';  // not a weight
            if (looksLikeFormat(form->choices[c])) out += "[plain]";
            appendUtf8<GiftEscapes>(form->choices[c], out);
        }
        out += "}\n";
    }
    return out;
}

}  // namespace marvent
