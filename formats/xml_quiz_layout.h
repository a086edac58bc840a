// Where each element inside a quiz's root lies, found by a small scan without parsing the elements, so
// that the Moodle XML reader parses one question at a time. Only a plain layout is taken: an optional
// "<?xml ...?>" at the start, spaces and comments around a "<quiz>" root without attributes, and inside
// it elements, spaces and comments only, none nested deeper than asked. Any other text is left to a
// parse of the whole (which tells its faults).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace marvent {

struct XmlElementSpan {
    std::size_t begin = 0;  // its '<'
    std::size_t end = 0;    // past its last '>'
    bool question = false;  // named "question"
};

// The root's elements in order; nothing when `text` is not of the plain layout or an element lies more
// than `mostDepth` deep (the root is at depth 1). The spans are found, not checked: each must still be
// parsed. The text is scanned in `parts` on as many threads, with the same spans for any number.
std::optional<std::vector<XmlElementSpan>> quizElementSpans(std::string_view text, int mostDepth,
                                                            unsigned parts = 1);

}  // namespace marvent
