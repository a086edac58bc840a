/*
 * Turns HTML into lines of plain text in one pass from left to right, and escapes plain text for
 * HTML. Input without markup takes a short way. Otherwise a loop looks at the next byte, deals
 * with a tag, an entity, a run of white space or a stretch of ordinary text, and moves its index
 * past what it used. TextBuilder takes the pieces in order and holds back soft white space until
 * more text follows. Its finish must come last, since it closes the line under way and gives the
 * result away.
 */
#include "formats/html_text.h"

#include <algorithm>
#include <cstdlib>

#include "codepage/letter_case.h"
#include "codepage/utf8.h"

namespace marvent {

namespace {

struct Entity {
    std::string_view name;
    char32_t code;
};

// The named entities of HTML 4 for Latin-1 and a few that editors write often.
constexpr Entity kEntities[] = {
    {"amp", '&'},      {"lt", '<'},       {"gt", '>'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},    {"iexcl", 0xA1},   {"cent", 0xA2},    {"pound", 0xA3},    {"curren", 0xA4},
    {"yen", 0xA5},     {"brvbar", 0xA6},  {"sect", 0xA7},    {"uml", 0xA8},      {"copy", 0xA9},
    {"ordf", 0xAA},    {"laquo", 0xAB},   {"not", 0xAC},     {"shy", 0xAD},      {"reg", 0xAE},
    {"macr", 0xAF},    {"deg", 0xB0},     {"plusmn", 0xB1},  {"sup2", 0xB2},     {"sup3", 0xB3},
    {"acute", 0xB4},   {"micro", 0xB5},   {"para", 0xB6},    {"middot", 0xB7},   {"cedil", 0xB8},
    {"sup1", 0xB9},    {"ordm", 0xBA},    {"raquo", 0xBB},   {"frac14", 0xBC},   {"frac12", 0xBD},
    {"frac34", 0xBE},  {"iquest", 0xBF},  {"Agrave", 0xC0},  {"Aacute", 0xC1},   {"Acirc", 0xC2},
    {"Atilde", 0xC3},  {"Auml", 0xC4},    {"Aring", 0xC5},   {"AElig", 0xC6},    {"Ccedil", 0xC7},
    {"Egrave", 0xC8},  {"Eacute", 0xC9},  {"Ecirc", 0xCA},   {"Euml", 0xCB},     {"Igrave", 0xCC},
    {"Iacute", 0xCD},  {"Icirc", 0xCE},   {"Iuml", 0xCF},    {"ETH", 0xD0},      {"Ntilde", 0xD1},
    {"Ograve", 0xD2},  {"Oacute", 0xD3},  {"Ocirc", 0xD4},   {"Otilde", 0xD5},   {"Ouml", 0xD6},
    {"times", 0xD7},   {"Oslash", 0xD8},  {"Ugrave", 0xD9},  {"Uacute", 0xDA},   {"Ucirc", 0xDB},
    {"Uuml", 0xDC},    {"Yacute", 0xDD},  {"THORN", 0xDE},   {"szlig", 0xDF},    {"agrave", 0xE0},
    {"aacute", 0xE1},  {"acirc", 0xE2},   {"atilde", 0xE3},  {"auml", 0xE4},     {"aring", 0xE5},
    {"aelig", 0xE6},   {"ccedil", 0xE7},  {"egrave", 0xE8},  {"eacute", 0xE9},   {"ecirc", 0xEA},
    {"euml", 0xEB},    {"igrave", 0xEC},  {"iacute", 0xED},  {"icirc", 0xEE},    {"iuml", 0xEF},
    {"eth", 0xF0},     {"ntilde", 0xF1},  {"ograve", 0xF2},  {"oacute", 0xF3},   {"ocirc", 0xF4},
    {"otilde", 0xF5},  {"ouml", 0xF6},    {"divide", 0xF7},  {"oslash", 0xF8},   {"ugrave", 0xF9},
    {"uacute", 0xFA},  {"ucirc", 0xFB},   {"uuml", 0xFC},    {"yacute", 0xFD},   {"thorn", 0xFE},
    {"yuml", 0xFF},    {"ndash", 0x2013}, {"mdash", 0x2014}, {"lsquo", 0x2018},  {"rsquo", 0x2019},
    {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bull", 0x2022},  {"hellip", 0x2026}, {"euro", 0x20AC},
    {"trade", 0x2122}, {"larr", 0x2190},  {"rarr", 0x2192},  {"le", 0x2264},     {"ge", 0x2265},
    {"ne", 0x2260},    {"infin", 0x221E}, {"alpha", 0x3B1},  {"beta", 0x3B2},    {"pi", 0x3C0},
    {"sigma", 0x3C3},  {"mu", 0x3BC},     {"Sigma", 0x3A3},  {"Omega", 0x3A9},   {"radic", 0x221A},
};

bool isHtmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The character of the entity at `html[i]` ('&'), and how many bytes it takes; nothing for a lone '&'.
bool decodeEntity(std::string_view html, std::size_t i, char32_t& code, std::size_t& length) {
    const std::size_t semi = html.find(';', i + 1);
    // The name or number between '&' and ';' may take at most 11 bytes, so an '&' in running text
    // is not paired with a semicolon far behind it.
    if (semi == std::string_view::npos || semi - i > 12) return false;
    const std::string_view body = html.substr(i + 1, semi - i - 1);
    if (body.size() >= 2 && body[0] == '#') {
        const bool hex = body[1] == 'x' || body[1] == 'X';
        // strtoul needs a terminated string, which a view into the HTML does not give, hence the
        // copy.
        const std::string digits(body.substr(hex ? 2 : 1));
        if (digits.empty()) return false;
        char* end = nullptr;
        const unsigned long v = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // Left-over characters, zero, surrogates and values past the end of Unicode are refused,
        // so the '&' stays as text. "&#x41;" gives 0x41, the letter A.
        if (*end != '\0' || v == 0 || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
        code = static_cast<char32_t>(v);
    } else {
        // Names are compared with their case, since "Agrave" and "agrave" are different letters.
        const auto it = std::find_if(std::begin(kEntities), std::end(kEntities),
                                     [&](const Entity& e) { return e.name == body; });
        if (it == std::end(kEntities)) return false;
        code = it->code;
    }
    length = semi - i + 1;
    return true;
}

// Collects the lines of the result. The line under way stays in line_ until a break moves it to
// out_, and a soft space is only remembered, because whether it becomes a blank depends on what
// comes next.
class TextBuilder {
  public:
    void text(std::string_view s) {
        flushSpace();
        line_ += s;
    }
    void character(char32_t c) {
        flushSpace();
        appendUtf8(c, line_);
    }
    // Writes a blank that counts: unlike a soft space it also goes in at the start of a line, and
    // several in a row are kept.
    void blank() {
        flushSpace();
        line_ += ' ';
    }
    // White space that holds a line end or a tab: one blank at most, none at the start of a line.
    void softSpace() { pendingSpace_ = true; }
    void lineBreak() {
        // White space before a break would only be a trailing blank, and kept pending it would
        // leak into the next line.
        pendingSpace_ = false;
        // On an empty or all-blank line find_last_not_of gives npos, and npos + 1 wraps to 0, so
        // an empty line is stored.
        out_.lines.emplace_back(line_.substr(0, line_.find_last_not_of(' ') + 1));
        line_.clear();
    }
    PlainText finish() {
        // The last line has no break of its own, so it is closed here; the empty lines this may
        // leave at the end are then dropped. The lines are moved out, so the builder is not to be
        // used afterwards.
        lineBreak();
        while (!out_.lines.empty() && out_.lines.back().empty()) out_.lines.pop_back();
        return std::move(out_);
    }
    void image() { ++out_.images; }
    // Whether nothing has been written yet.
    bool empty() const { return out_.lines.empty() && line_.empty(); }

  private:
    void flushSpace() {
        // No blank is added at the start of a line or after another blank, so "a \n b" with a soft
        // space never doubles one that is already there.
        if (pendingSpace_ && !line_.empty() && line_.back() != ' ') line_ += ' ';
        pendingSpace_ = false;
    }
    std::string line_;
    bool pendingSpace_ = false;
    PlainText out_;
};

// Expects the name in lower case. A br breaks the line in either form, the block elements only at
// their closing tag, so "<p>a</p><p>b</p>" gives two lines and not an empty one between them.
bool breaksLine(std::string_view name, bool closing) {
    if (name == "br") return true;
    if (!closing) return false;
    for (std::string_view n :
         {"p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "pre"})
        if (name == n) return true;
    return false;
}

}  // namespace

PlainText htmlToText(std::string_view html, bool lineEndsBreak) {
    // Text alone, as answers mostly are (a plain loop: find_first_of looks each character up in its set,
    // one call apiece).
    const bool markup = std::any_of(html.begin(), html.end(), [](char c) {
        return c == '<' || c == '&' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
    });
    if (!markup) {
        PlainText plain;
        // Without line ends or tags there is at most one line. Input that is empty or all blanks
        // gives no line at all, as the builder would after dropping empty lines.
        const auto end = html.find_last_not_of(' ');
        if (end != std::string_view::npos) plain.lines.emplace_back(html.substr(0, end + 1));
        return plain;
    }
    TextBuilder b;
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                const std::size_t end = html.find("-->", i + 4);
                // A comment that is never closed takes the rest of the input with it.
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            std::size_t j = i + 1;
            const bool closing = j < html.size() && html[j] == '/';
            if (closing) ++j;
            std::string name;
            while (j < html.size() &&
                   ((html[j] >= 'a' && html[j] <= 'z') || (html[j] >= 'A' && html[j] <= 'Z') ||
                    (html[j] >= '0' && html[j] <= '9')))
                name += asciiLower(html[j++]);
            const std::size_t end = html.find('>', j);
            // In "a < b" no name follows the '<', so just that one byte is written and reading
            // goes on behind it. A name without any '>' after it is treated the same way.
            if (name.empty() || end == std::string_view::npos) {
                b.text("<");  // not a tag: a lone '<' of the text
                ++i;
                continue;
            }
            i = end + 1;
            if (breaksLine(name, closing)) {
                b.lineBreak();
            } else if (name == "img" && !closing) {
                b.image();
            } else if ((name == "script" || name == "style") && !closing) {
                // The content of these elements is not text and may hold '<' of its own, so
                // everything is skipped up to the matching closing tag, compared in lower case.
                // Without one, k reaches the end and the rest is dropped.
                const std::string close = std::string("</") + name;
                std::size_t k = i;
                for (; k < html.size(); ++k) {
                    if (html[k] != '<') continue;
                    std::string head;
                    for (std::size_t m = k; m < html.size() && head.size() < close.size(); ++m)
                        head += asciiLower(html[m]);
                    if (head == close) break;
                }
                const std::size_t after = html.find('>', k);
                i = after == std::string_view::npos ? html.size() : after + 1;
            }
            continue;
        }
        if (c == '&') {
            char32_t code = 0;
            std::size_t length = 0;
            if (decodeEntity(html, i, code, length)) {
                b.character(code);
                i += length;
            } else {
                b.text("&");
                ++i;
            }
            continue;
        }
        if (isHtmlSpace(c)) {
            std::size_t j = i;
            bool soft = false;
            while (j < html.size() && isHtmlSpace(html[j])) {
                // The run stops before a line end that counts, so the blanks in front are handled
                // first and the next turn of the loop starts on the '\n' itself.
                if (lineEndsBreak && html[j] == '\n') break;
                soft |= html[j] != ' ';
                ++j;
            }
            // j == i means that the run starts with the line end. For CR LF the CR comes first as
            // a soft space, which the break then discards.
            if (j < html.size() && lineEndsBreak && html[j] == '\n' && j == i) {
                if (!b.empty()) b.lineBreak();  // not the line ends before the text
                ++j;
            } else if (soft) {
                b.softSpace();
            } else {
                // A run of blanks alone is kept at full length: "a  b" keeps both blanks, while "a
                // \n b" becomes "a b" when line ends do not break.
                for (std::size_t k = i; k < j; ++k) b.blank();
            }
            i = j;
            continue;
        }
        // The byte at i is none of the special ones here, so j moves at least one byte on and the
        // loop cannot stall.
        std::size_t j = i;
        while (j < html.size() && html[j] != '<' && html[j] != '&' && !isHtmlSpace(html[j])) ++j;
        b.text(html.substr(i, j - i));
        i = j;
    }
    return b.finish();
}

std::string htmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each character is looked at once, so the '&' of an entity just written is not escaped again.
    // The single quote stays as it is, so an attribute value must stand in double quotes.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace marvent
