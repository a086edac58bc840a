/*
 * Reads GIFT text as multiple-choice questions. BlockReader cuts the input at blank lines, and
 * QuestionParser takes each block apart into title, stem and answers, noting errors on the
 * question so that the next block is still read. Marks are sought in the text as written and
 * escapes resolved only in the pieces found, since an escaped mark would otherwise count as a real
 * one. Positions are offsets into the block, which Block::source() turns into offsets in the input
 * for the notes.
 */
#include "formats/gift_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codepage/letter_case.h"
#include "formats/html_text.h"

namespace marvent {

namespace {

constexpr std::size_t npos = std::string_view::npos;

bool isGiftSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Gives s.size() when only white space is left.
std::size_t skipSpace(std::string_view s, std::size_t pos) {
    while (pos < s.size() && isGiftSpace(s[pos])) ++pos;
    return pos;
}

std::string_view trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && isGiftSpace(s[b])) ++b;
    while (e > b && isGiftSpace(s[e - 1])) --e;
    return s.substr(b, e - b);
}

// The first `c` at or after `from` that no backslash escapes (behind an even number of backslashes,
// counted from `from`).
std::size_t findUnescaped(std::string_view s, char c, std::size_t from = 0) {
    const char* p = s.data();
    for (std::size_t i = from; i < s.size();) {
        const void* hit = std::memchr(p + i, c, s.size() - i);
        if (!hit) return npos;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - p);
        // An odd number of backslashes means that the last one escapes the character: in \# the #
        // is skipped, in \\# it counts, as the two backslashes are one escaped backslash.
        std::size_t backslashes = 0;
        while (at - backslashes > from && p[at - backslashes - 1] == '\\') ++backslashes;
        if (backslashes % 2 == 0) return at;
        i = at + 1;
    }
    return npos;
}

// The first `what` at or after `from` that no backslash escapes.
std::size_t findUnescaped(std::string_view s, std::string_view what, std::size_t from = 0) {
    // `what` must not be empty, and only its first character is tested for an escape. The search
    // goes on one character after a miss, not past the whole length, so overlapping tries are not
    // lost.
    for (std::size_t i = findUnescaped(s, what[0], from); i != npos; i = findUnescaped(s, what[0], i + 1))
        if (s.substr(i, what.size()) == what) return i;
    return npos;
}

// The next = or ~ that begins an answer. Going forward, a backslash takes the character behind it
// along, so `from` must not lie between the two.
std::size_t findMarker(std::string_view s, std::size_t from) {
    for (std::size_t i = from; i < s.size(); ++i) {
        if (s[i] == '\\') {
            ++i;
            continue;
        }
        if (s[i] == '=' || s[i] == '~') return i;
    }
    return npos;
}

// \n becomes a line break, and the characters in the list below lose their backslash. Any other
// escape stays as written: a\=b\q becomes a=b\q.
std::string unescape(std::string_view s) {
    if (s.find('\\') == npos) return std::string(s);
    std::string out;
    out.reserve(s.size());
    // The text between backslashes is taken whole.
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t slash = s.find('\\', i);
        if (slash == npos || slash + 1 == s.size()) {  // a backslash at the very end stays
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, slash - i));
        const char n = s[slash + 1];
        if (n == 'n') {
            out += '\n';
        } else if (std::string_view("~=#{}:\\%").find(n) != npos) {
            out += n;
        } else {
            out += '\\';
            out += n;
        }
        i = slash + 2;
    }
    return out;
}

enum class TextFormat { Plain, Html, Moodle };

// The format marker at the start of `text` (after its blanks), taken off it: question text, each answer
// and each feedback may carry one; a text without one is in `fallback`.
TextFormat takeFormatMarker(std::string_view& text, TextFormat fallback) {
    // Blanks before a marker go with it; without a marker the text is left untouched, its leading
    // blanks included.
    const std::size_t start = skipSpace(text, 0);
    for (auto [prefix, format] : {std::pair{"[html]", TextFormat::Html},
                                  {"[moodle]", TextFormat::Moodle},
                                  {"[plain]", TextFormat::Plain},
                                  {"[markdown]", TextFormat::Plain}}) {
        if (text.substr(start).starts_with(prefix)) {
            text.remove_prefix(start + std::string_view(prefix).size());
            return format;
        }
    }
    return fallback;
}

// The lines of `text` in its format, with the number of images dropped.
PlainText linesOf(const std::string& text, TextFormat format) {
    if (format == TextFormat::Html) return htmlToText(text, false);
    if (format == TextFormat::Moodle) return htmlToText(text, true);
    PlainText out;
    // Empty lines within the text are kept, those at its end are dropped after the loop.
    std::string_view rest = text;
    for (;;) {
        const std::size_t nl = rest.find('\n');
        out.lines.emplace_back(withoutTrailingBlanks(rest.substr(0, nl)));
        if (nl == npos) break;
        rest.remove_prefix(nl + 1);
    }
    while (!out.lines.empty() && out.lines.back().empty()) out.lines.pop_back();
    return out;
}

// One paragraph: the lines joined by one blank, the ends trimmed.
std::string paragraph(const PlainText& t) {
    std::string out;
    for (const std::string& line : t.lines) {
        const std::string_view l = trim(line);
        if (l.empty()) continue;
        if (!out.empty()) out += ' ';
        out += l;
    }
    return out;
}

// Plain text as one paragraph, escapes resolved: its lines, each trimmed, joined by one blank (what
// paragraph(linesOf(unescape(s))) gives, in one pass).
std::string plainParagraph(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t run = 0;  // white space behind the last character: kept within a line
    bool broken = false;  // a line break among it
    // Puts a character that is not white space. If a line break came before it, the white space
    // already copied is cut off again and one blank takes its place: "a", two blanks, a line break
    // and "b" give "a b", while two blanks within a line stay two.
    auto put = [&](char c) {
        if (broken && !out.empty()) {
            out.resize(out.size() - run);
            out += ' ';
        }
        run = 0;
        broken = false;
        out += c;
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            broken |= c == '\n';
            // White space before the first character is not copied, which trims the start.
            if (!out.empty()) {
                out += c;
                ++run;
            }
            continue;
        }
        if (c == '\\' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == 'n') {
                ++i;
                // Nothing is copied for an escaped line break, so `run` does not count it; put()
                // adds the blank.
                broken = true;
                continue;
            }
            if (std::string_view("~=#{}:\\%").find(n) != npos) {
                ++i;
                put(n);
                continue;
            }
        }
        put(c);  // an unknown escape stays as written
        // The ordinary characters behind it go in whole: put() would only append them one by one.
        std::size_t end = i + 1;
        // Stops at white space and backslashes, which need the cases above.
        while (end < s.size() && s[end] != ' ' && s[end] != '\t' && s[end] != '\r' && s[end] != '\n' &&
               s[end] != '\\')
            ++end;
        out.append(s.substr(i + 1, end - i - 1));
        // The loop's own ++i then goes to `end`.
        i = end - 1;
    }
    // White space still pending at the end belongs to no further character and is cut off.
    out.resize(out.size() - run);
    return out;
}

// The lines of one question in the input and where each begins, joined by '\n'.
struct Block {
    struct Segment {
        std::size_t at;      // in `text`
        std::size_t source;  // in the input
    };
    std::string text;
    // In rising order of `at`, the first at 0, one for each line kept.
    std::vector<Segment> segments;

    // Takes the last segment that begins at or before `pos` and adds the distance into it. With
    // segments {0, 100} and {3, 115}, where a comment line was left out between them, position 4
    // is 115 + 1 = 116. The block must have at least one segment.
    std::size_t source(std::size_t pos) const {
        const auto it = std::upper_bound(segments.begin(), segments.end(), pos,
                                         [](std::size_t p, const Segment& s) { return p < s.at; }) -
                        1;
        return it->source + (pos - it->at);
    }
};

// Questions are separated by blank lines; comment lines ("//" first) are left out wherever they are. The
// blocks are taken one at a time into the same storage, so a long input is never held split up whole.
class BlockReader {
  public:
    explicit BlockReader(std::string_view text) : text_(text) {}

    // The next block into `b`; false at the end of the text.
    bool next(Block& b) {
        b.text.clear();
        b.segments.clear();
        // pos_ equal to the size is still one line, perhaps an empty one; size + 1 marks the end.
        while (pos_ <= text_.size()) {
            const std::size_t nl = text_.find('\n', pos_);
            std::string_view line = text_.substr(pos_, nl == npos ? npos : nl - pos_);
            // Only a CR is taken off the line, and at its end, so offsets within the line stay the
            // same in the block and in the input.
            const std::size_t at = pos_;
            pos_ = nl == npos ? text_.size() + 1 : nl + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const std::string_view content = trim(line);
            if (content.empty()) {
                // Blank lines before a block are passed over; after its first line they end it. A
                // comment line does neither, so a question goes on behind it.
                if (!b.text.empty()) return true;
            } else if (!content.starts_with("//")) {
                if (!b.text.empty()) b.text += '\n';
                // Recorded after the '\n' is added, so that the segment begins at the line's first
                // character.
                b.segments.push_back({b.text.size(), at});
                b.text += line;
            }
        }
        return !b.text.empty();
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Parses one block into one question. It holds references and a view into the block's text, so
// block, source and question have to outlive it.
class QuestionParser {
  public:
    QuestionParser(const SourceText& source, const Block& block, ImportedQuestion& q)
        : src_(source), b_(block), t_(block.text), q_(q) {}

    // Clamped, so that a position beyond the block is told as its end.
    TextPlace at(std::size_t pos) const { return src_.place(b_.source(std::min(pos, t_.size()))); }

    // Takes the parts in the order they are written: title, format marker, then the braces. A
    // missing part that the rest depends on ends the parse with an error.
    void parse(std::size_t pos) {
        if (t_.substr(pos, 2) == "::") {
            const std::size_t close = findUnescaped(t_, "::", pos + 2);
            if (close == npos) return q_.error(at(pos), "the title's \"::\" is not closed");
            q_.title = std::string(trim(unescape(t_.substr(pos + 2, close - pos - 2))));
            pos = skipSpace(t_, close + 2);
        }
        std::string_view rest = t_.substr(pos);
        // The question's marker is kept, as it is also the format of each answer that has none of
        // its own.
        format_ = takeFormatMarker(rest, TextFormat::Plain);
        // The marker was cut from the front of `rest`, so the new position follows from what is
        // left: 32 of 40 characters left means position 8.
        pos = t_.size() - rest.size();
        const std::size_t open = findUnescaped(t_, '{', pos);
        if (open == npos)
            return q_.error(q_.place,
                            "no answers in braces: a description is not a multiple-choice question");
        const std::size_t close = findUnescaped(t_, '}', open + 1);
        if (close == npos) return q_.error(at(open), "the '{' of the answers is not closed");
        // An error, yet the parse goes on with the first set, so that its own faults are told too.
        if (const std::size_t again = findUnescaped(t_, '{', close + 1); again != npos)
            q_.error(at(again), "a second set of answers: a question has one");
        stem(pos, open, close);
        answers(open + 1, close);
    }

  private:
    void stem(std::size_t begin, std::size_t open, std::size_t close) {
        const std::string_view before = t_.substr(begin, open - begin);
        // "Water is {=wet ~dry} here" becomes the stem "Water is _____ here".
        const std::string_view after = t_.substr(close + 1);
        // A missing word: the text goes on behind the answers, the gap shown in their place.
        const std::string raw =
            trim(after).empty() ? std::string(before) : std::string(before) + "_____" + std::string(after);
        const PlainText text = linesOf(unescape(raw), format_);
        if (text.images > 0) q_.warning(q_.place, "an image of the question text is dropped");
        StorableText storable(src_, b_.source(begin), b_.source(t_.size()), q_.notes);
        for (const std::string& line : text.lines) q_.stem.push_back(storable.line(line));
    }

    // `begin` is just behind the '{', so begin - 1 is the place of the brace itself.
    void answers(std::size_t begin, std::size_t end) {
        std::string_view a = t_.substr(begin, end - begin);
        // The general feedback is cut off before any marker is sought, so that a = or ~ in it
        // begins no answer.
        if (const std::size_t general = findUnescaped(a, "####"); general != npos) a = a.substr(0, general);
        const std::size_t first = skipSpace(a, 0);
        if (trim(a).empty())
            return q_.error(at(begin - 1), "empty braces: an essay question is not multiple choice");
        if (a[first] == '#')
            return q_.error(at(begin + first), "a numerical question is not multiple choice");
        // Cut at the feedback, so that {T#Right} is read as T. Without a '#' the length is huge
        // and substr stops at the end.
        const std::string_view head = trim(a.substr(first, findUnescaped(a, '#', first) - first));
        // FALSE, the longest word tested for, has 5 letters; anything longer is not worth
        // converting.
        const std::string word = asciiUppered(head.size() <= 5 ? head : std::string_view());
        if (word == "T" || word == "TRUE" || word == "F" || word == "FALSE") {
            q_.choices = {"True", "False"};
            q_.answer = word[0] == 'T' ? 0 : 1;
            return;
        }
        if (a[first] != '=' && a[first] != '~')
            return q_.error(at(begin + first), "an answer begins with = (the right one) or ~ (a wrong one)");
        bool anyWrongMark = false, matching = false;
        int right = 0;
        for (std::size_t m = first; m != npos;) {
            // An answer reaches to the next unescaped = or ~, or to the end of the braces.
            const std::size_t next = findMarker(a, m + 1);
            const std::size_t bodyEnd = next == npos ? a.size() : next;
            const char mark = a[m];
            anyWrongMark |= mark == '~';
            std::string_view body = a.substr(m + 1, bodyEnd - m - 1);
            // The mark gives the weight unless one is written, and the weight alone decides:
            // ~%100%Paris is the right answer, =%50%Paris is not.
            double weight = mark == '=' ? 100 : 0;
            if (body.starts_with('%')) {
                const std::size_t pct = body.find('%', 1);
                const std::string number(body.substr(1, pct == npos ? 0 : pct - 1));
                char* stop = nullptr;
                const double w = std::strtod(number.c_str(), &stop);
                // `stop` has to reach the end, which refuses "5x", and isfinite() refuses the
                // "inf" and "nan" that strtod accepts. After the error the weight of the mark
                // stays in force.
                if (pct == npos || number.empty() || *stop != '\0' || !std::isfinite(w)) {
                    q_.error(at(begin + m + 1), "a weight is written %number%, as %50%");
                } else {
                    weight = w;
                    body.remove_prefix(pct + 1);
                }
            }
            // The feedback behind '#' is not kept; its own marker goes with it.
            body = body.substr(0, findUnescaped(body, '#'));
            const TextFormat format = takeFormatMarker(body, format_);
            // `body` is still a view into `a`, so the pointer difference tells where it begins now
            // that weight and marker are off.
            const std::size_t bodyStart = static_cast<std::size_t>(body.data() - a.data());
            // Only chooses the wording of the error when no ~ is found.
            if (mark == '=' && findUnescaped(body, "->") != npos) matching = true;
            StorableText storable(src_, b_.source(begin + bodyStart), b_.source(begin + bodyEnd), q_.notes);
            std::string text;
            if (format == TextFormat::Plain) {
                // The shortcut for plain text; the other formats need their lines taken apart
                // first.
                text = storable.line(plainParagraph(body));
            } else {
                const PlainText plain = linesOf(unescape(body), format);
                if (plain.images > 0) q_.warning(at(begin + m), "an image of an answer is dropped");
                text = storable.line(paragraph(plain));
            }
            // Compared with a tolerance, as the weight is a floating-point number. A weight of 0
            // or less makes a wrong choice without a warning.
            const bool isRight = std::fabs(weight - 100) < 1e-9;
            if (isRight) {
                ++right;
                // Set before the choice is added below, while the size is still its index.
                q_.answer = static_cast<int>(q_.choices.size());
            } else if (weight > 0 && weight < 100) {
                q_.warning(at(begin + m), "the partial credit of " +
                                              std::to_string(static_cast<int>(weight)) +
                                              "% is dropped: the answer becomes a wrong choice");
            }
            q_.choices.push_back(std::move(text));
            m = next;
        }
        // Tested before the counts, so that a matching or short-answer question gets this one
        // error and not those about its number of right answers as well.
        if (!anyWrongMark) {
            return q_.error(q_.place, matching ? "a matching question is not multiple choice"
                                               : "a short-answer question (answers only with =) is not "
                                                 "multiple choice");
        }
        // At least 1 here, since the text was seen to begin with a mark.
        const int n = static_cast<int>(q_.choices.size());
        if (n < 2) q_.error(q_.place, "1 choice; a question has at least 2");
        if (n > 5) q_.error(q_.place, std::to_string(n) + " choices; a question has at most 5");
        if (right == 0) q_.error(q_.place, "no right answer: one answer must be = or weigh %100%");
        if (right > 1)
            q_.error(q_.place, std::to_string(right) + " right answers; a question has exactly one");
    }

    const SourceText& src_;
    const Block& b_;
    std::string_view t_;
    ImportedQuestion& q_;
    TextFormat format_ = TextFormat::Plain;
};

}  // namespace

ImportedInput readGift(std::string_view bytes, TextFolding* folding, std::size_t most,
                       const QuestionSink& sink) {
    const SourceText src(bytes, folding);
    ImportedInput in;
    in.most = most;
    in.sink = sink;
    int number = 0;
    BlockReader blocks(src.text());
    for (Block b; blocks.next(b);) {
        std::size_t pos = skipSpace(b.text, 0);
        // A category is a line of its own; a question right below it is still a question.
        if (std::string_view(b.text).substr(pos).starts_with("$CATEGORY:")) {
            const std::size_t nl = b.text.find('\n', pos);
            // A block that holds only a category takes no question number.
            if (nl == npos) continue;
            pos = skipSpace(b.text, nl + 1);
            if (pos >= b.text.size()) continue;
        }
        ImportedQuestion q;
        q.number = ++number;
        // The place is that of the question's first character, behind a category line if there is
        // one.
        q.place = src.place(b.source(pos));
        QuestionParser(src, b, q).parse(pos);
        if (!in.add(std::move(q))) break;
    }
    return in;
}

}  // namespace marvent
