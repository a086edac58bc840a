// The HTML of question texts (Moodle XML, GIFT's [html]) as plain text, and plain text as HTML.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace marvent {

struct PlainText {
    std::vector<std::string> lines;  // UTF-8, trailing blanks dropped
    int images = 0;                  // <img> elements dropped
};

// Tags dropped, entities decoded, <br> and the end of a paragraph, division, list item, heading or table
// row as line breaks, scripts, styles and comments left out. A run of white space that holds a line end or
// a tab is one blank (none at the start of a line); with `lineEndsBreak` (Moodle's auto-format) a line end
// is a line break instead. Blanks written one after another are kept.
PlainText htmlToText(std::string_view html, bool lineEndsBreak = false);

// `text` with & < > and " written as entities.
std::string htmlEscape(std::string_view text);

}  // namespace marvent
