// A stem and its choices laid out into the lines of a question record, as an import stores them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvent {

// Each stem line as written, word-wrapped at 79 columns, then each choice on its own line "A. text",
// its continuation lines indented three blanks. Lines break at blanks only; a word longer than a line
// is broken at the line's end, so no character is lost. The result may need more than eight lines: the
// caller tells the teacher. Text is in the file's bytes, one column each.
std::vector<std::string> layoutQuestion(const std::vector<std::string>& stem,
                                        const std::vector<std::string>& choices);

// Whether the break between two lines of a stem is the wrap's own (a soft break): `line`'s text, a blank
// and the first word of `next` would not fit in 79 columns. A break before an empty line, a line that
// begins with a blank or a line that begins a choice ("A. ", "(A) ", "A) ", "A: ") is the author's.
bool isSoftBreak(std::string_view line, std::string_view next);

// `text` word-wrapped into lines of at most `width` columns, the first after `firstIndent`, the others
// after `nextIndent` (both included in the width).
std::vector<std::string> wrapText(std::string_view text, std::string_view firstIndent,
                                  std::string_view nextIndent, std::size_t width);

}  // namespace marvent
