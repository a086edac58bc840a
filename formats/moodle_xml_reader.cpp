#include "formats/moodle_xml_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "formats/html_text.h"
#include "formats/input_text.h"
#include "formats/reader_base.h"
#include "formats/xml_quiz_layout.h"
#include "quiz/parallel_work.h"

namespace marvent {

namespace {

// The early return for a text of blanks alone means that the second search is sure to find a
// character. The result is a view into `s`.
std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The character data of `node`, every text and CDATA part of it.
std::string contentOf(pugi::xml_node node) {
    std::string out;
    // Only direct children count, not the text inside nested elements. An empty node has no
    // children and gives an empty string, so callers can chain child() without checking each step.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// The first element nested more than kMostNesting deep, walked without recursion; none when there is none.
pugi::xml_node tooDeep(const pugi::xml_document& doc) {
    int depth = 1;
    for (pugi::xml_node n = doc.first_child(); n;) {
        if (depth > kMostNesting && n.type() == pugi::node_element) return n;
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n) n = n.next_sibling();
    }
    return {};
}

bool isCategory(pugi::xml_node question) {
    return std::string_view(question.attribute("type").value()) == "category";
}

// Question elements made into questions, their places counted in `src`: the input, or a piece of it.
class QuestionMaker {
  public:
    explicit QuestionMaker(const SourceText& src) : src_(src) {}

    // The question `node` (no category), parsed from the bytes at `base` of the text and whose text ends
    // at `end`, as question `number`.
    ImportedQuestion make(pugi::xml_node node, std::size_t base, std::size_t end, int number) {
        base_ = base;
        end_ = end;
        const std::string type = node.attribute("type").value();
        ImportedQuestion q;
        q.number = number;
        q.place = placeOf(node);
        q.title = std::string(trim(contentOf(node.child("name").child("text"))));
        if (type == "multichoice") {
            multichoice(node, q);
        } else if (type == "truefalse") {
            trueFalse(node, q);
        } else {
            q.error(q.place, (type.empty() ? std::string("a question without a type")
                                           : "a question of type \"" + type + "\"") +
                                 " is not multiple choice");
        }
        return q;
    }

    std::size_t offsetOf(pugi::xml_node node) const {
        const std::ptrdiff_t at = node.offset_debug();
        if (at < 0) return 0;
        std::size_t o = base_ + static_cast<std::size_t>(at);
        // An element's offset is that of its name; its place is its '<'.
        if (node.type() == pugi::node_element && o > 0 && src_.text()[o - 1] == '<') --o;
        return o;
    }
    TextPlace placeOf(pugi::xml_node node) const { return src_.place(offsetOf(node)); }

  private:
    // The text of `holder`'s <text> in `holder`'s format (Moodle's auto-format when it names none).
    PlainText textOf(pugi::xml_node holder) const {
        const pugi::xml_node text = holder.child("text");
        const std::string format = holder.attribute("format").as_string("moodle_auto_format");
        const std::string value = contentOf(text);
        if (format == "html") return htmlToText(value, false);
        if (format == "moodle_auto_format") return htmlToText(value, true);
        // Any other format is taken as it stands, tags and entities included, and only split into
        // lines: "a\r\nb\n\n" becomes "a" and "b". An empty value ends with no lines at all.
        PlainText out;
        std::string_view rest = value;
        for (;;) {
            const std::size_t nl = rest.find('\n');
            // Without a further line feed `nl` is npos, and substr then takes all that remains as
            // the last line.
            std::string_view line = rest.substr(0, nl);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.lines.emplace_back(withoutTrailingBlanks(line));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
        while (!out.lines.empty() && out.lines.back().empty()) out.lines.pop_back();
        return out;
    }

    // The closest known start of the text: its first data node, else the <text> element, else the
    // holder itself when it has no <text>.
    std::size_t textOffset(pugi::xml_node holder) const {
        const pugi::xml_node text = holder.child("text");
        const pugi::xml_node data = text.first_child();
        return offsetOf(data ? data : text ? text : holder);
    }

    void stem(pugi::xml_node question, ImportedQuestion& q) {
        const pugi::xml_node holder = question.child("questiontext");
        const PlainText text = textOf(holder);
        if (text.images > 0) q.warning(placeOf(holder), "an image of the question text is dropped");
        // The image of an older platform's export, an element of the question of its own.
        for (const char* name : {"image", "image_base64"}) {
            const pugi::xml_node image = question.child(name);
            if (image && !trim(contentOf(image)).empty()) {
                q.warning(placeOf(image), "an image of the question text is dropped");
                break;
            }
        }
        StorableText storable(src_, textOffset(holder), end_, q.notes);
        for (const std::string& line : text.lines) q.stem.push_back(storable.line(line));
    }

    // The fraction of an answer in per cent; nothing, with an error, when it is no number.
    bool fraction(pugi::xml_node answer, ImportedQuestion& q, double& value) {
        // A missing attribute counts as 0, a wrong answer.
        const std::string f(trim(answer.attribute("fraction").as_string("0")));
        char* stop = nullptr;
        value = std::strtod(f.c_str(), &stop);
        // strtod has to use up the whole value: "33.33333" passes, "50%" stops at the percent sign
        // and fails. An empty value needs its own test, since there `stop` already stands at the
        // terminator, and strtod also accepts "inf" and "nan", which isfinite turns away.
        if (f.empty() || *stop != '\0' || !std::isfinite(value)) {
            q.error(placeOf(answer), "the fraction \"" + f + "\" of an answer is no number");
            return false;
        }
        return true;
    }

    void multichoice(pugi::xml_node node, ImportedQuestion& q) {
        const std::string single = asciiLowered(trim(contentOf(node.child("single"))));
        if (single == "false" || single == "0")
            q.error(q.place, "several right answers allowed (single is false): a question has exactly one");
        stem(node, q);
        int right = 0;
        for (pugi::xml_node a = node.child("answer"); a; a = a.next_sibling("answer")) {
            double f = 0;
            if (!fraction(a, q, f)) continue;
            std::string text;
            const PlainText plain = textOf(a);
            if (plain.images > 0) q.warning(placeOf(a), "an image of an answer is dropped");
            for (const std::string& line : plain.lines) {
                const std::string_view l = trim(line);
                if (l.empty()) continue;
                if (!text.empty()) text += ' ';
                text += l;
            }
            StorableText storable(src_, textOffset(a), end_, q.notes);
            if (std::fabs(f - 100) < 1e-6) {
                ++right;
                q.answer = static_cast<int>(q.choices.size());
            } else if (f > 0 && f < 100) {
                q.warning(placeOf(a), "the partial credit of " + std::to_string(static_cast<int>(f)) +
                                          "% is dropped: the answer becomes a wrong choice");
            }
            q.choices.push_back(storable.line(text));
        }
        const int n = static_cast<int>(q.choices.size());
        if (n < 2)
            q.error(q.place,
                    std::to_string(n) + (n == 1 ? " choice" : " choices") + "; a question has at least 2");
        if (n > 5) q.error(q.place, std::to_string(n) + " choices; a question has at most 5");
        if (right == 0) q.error(q.place, "no right answer: one answer must have fraction 100");
        if (right > 1) q.error(q.place, std::to_string(right) + " right answers; a question has exactly one");
    }

    void trueFalse(pugi::xml_node node, ImportedQuestion& q) {
        stem(node, q);
        // The choices are fixed and their order matters: the answer is set below as 0 for true and
        // 1 for false, whatever the order in the file.
        q.choices = {"True", "False"};
        int right = 0;
        for (pugi::xml_node a = node.child("answer"); a; a = a.next_sibling("answer")) {
            double f = 0;
            // An answer that is not the right one is passed over before its text is looked at.
            if (!fraction(a, q, f) || std::fabs(f - 100) >= 1e-6) continue;
            const std::string word = asciiLowered(trim(contentOf(a.child("text"))));
            if (word != "true" && word != "false") {
                q.error(placeOf(a), "a true/false answer is \"true\" or \"false\"");
                continue;
            }
            ++right;
            q.answer = word == "true" ? 0 : 1;
        }
        // A right answer with another word was not counted, so when it is the only one this error
        // follows the one about the word.
        if (right != 1) q.error(q.place, "a true/false question has one answer of fraction 100");
    }

    const SourceText& src_;
    std::size_t base_ = 0;  // where the parsed bytes begin in the text
    std::size_t end_ = 0;   // where the question's text ends
};

// An element of the input parsed alone, in storage used again for the next.
class ElementParser {
  public:
    // The element of `span` in `text`; false unless it parses as one element.
    bool parse(std::string_view text, const XmlElementSpan& span) {
        bytes_.assign(text.substr(span.begin, span.end - span.begin));
        const pugi::xml_parse_result result =
            doc_.load_buffer_inplace(bytes_.data(), bytes_.size(), pugi::parse_default, pugi::encoding_utf8);
        const pugi::xml_node root = doc_.first_child();
        return result && root.type() == pugi::node_element && root == doc_.last_child();
    }
    pugi::xml_node root() const { return doc_.first_child(); }

  private:
    pugi::xml_document doc_;
    std::string bytes_;
};

// `at`, a place counted from the start of a piece of the input that begins at `base`, counted from the
// input's start.
TextPlace placeFrom(TextPlace base, TextPlace at) {
    if (at.line == 1) return {base.line, base.column + at.column - 1};
    return {base.line + at.line - 1, at.column};
}

// A question made on a worker, with the folds it wanted and made there (told to the reader's folding in
// its turn, as if made there).
struct MadeQuestion {
    ImportedQuestion q;
    std::vector<char32_t> wanted;
    std::vector<TextFolding::Folded> folded;
};

// A run of the quiz's elements, its text from its first element to the next run's first (or the input's
// end).
struct Piece {
    std::size_t first = 0, last = 0;  // its spans
    std::size_t begin = 0, end = 0;   // its text
    // Found when its elements are checked: the questions it numbers and the place of its end, counted
    // from its start; then, from the pieces before it, the place of its start and the questions before.
    int numbered = 0;
    TextPlace endPlace;
    TextPlace place;
    int numberedBefore = 0;
    std::vector<MadeQuestion> made;
};

// What a worker keeps from piece to piece.
struct Worker {
    ElementParser parser;
    TextFolding folding;
};

// Elements to a piece: enough to outweigh handing it between threads, few enough to spread the work.
constexpr std::size_t kPieceElements = 64;
constexpr std::size_t kPieceBytes = 64 * 1024;
// The input's bytes to a thread of the scan for its elements.
constexpr std::size_t kScanPart = 1 << 20;

class Reader : ReaderBase {
  public:
    Reader(std::string_view bytes, TextFolding* folding, std::size_t most, const QuestionSink& sink,
           unsigned threads)
        : ReaderBase(bytes, folding, most, sink), threads_(std::max(1u, threads)) {}

    ImportedInput read() {
        const std::size_t parts = std::min<std::size_t>(threads_, src_.text().size() / kScanPart + 1);
        const auto spans = quizElementSpans(src_.text(), kMostNesting, static_cast<unsigned>(parts));
        if (spans && readEach(*spans)) return std::move(in_);
        return readWhole();
    }

  private:
    // A plain quiz read one element at a time, so that no tree of the whole input is held: the elements
    // in pieces, each piece on a worker, its places counted from its start. Every element is parsed once
    // first, and false (nothing read) when one fails, as the whole's parse then tells the fault.
    bool readEach(const std::vector<XmlElementSpan>& spans) {
        const std::string_view text = src_.text();
        std::vector<Piece> pieces;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (pieces.empty() || i - pieces.back().first >= kPieceElements ||
                spans[i].begin - pieces.back().begin >= kPieceBytes) {
                Piece& p = pieces.emplace_back();
                p.first = i;
                p.begin = spans[i].begin;
            }
            pieces.back().last = i + 1;
        }
        for (std::size_t k = 0; k < pieces.size(); ++k)
            pieces[k].end = k + 1 < pieces.size() ? pieces[k + 1].begin : text.size();
        std::vector<Worker> workers(std::min<std::size_t>(threads_, std::max<std::size_t>(pieces.size(), 1)));
        const auto check = [&](unsigned w, std::size_t k) {
            Piece& p = pieces[k];
            for (std::size_t i = p.first; i < p.last; ++i) {
                if (!workers[w].parser.parse(text, spans[i])) return false;
                if (spans[i].question && !isCategory(workers[w].parser.root())) ++p.numbered;
            }
            p.endPlace = SourceText(text.substr(p.begin, p.end - p.begin)).place(p.end - p.begin);
            return true;
        };
        if (!everyPart(pieces.size(), threads_, check)) return false;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            pieces[k].place =
                k == 0 ? src_.place(pieces[0].begin) : placeFrom(pieces[k - 1].place, pieces[k - 1].endPlace);
            pieces[k].numberedBefore = k == 0 ? 0 : pieces[k - 1].numberedBefore + pieces[k - 1].numbered;
        }
        TextFolding* folding = src_.folding();
        if (folding)
            for (Worker& w : workers) w.folding = *folding;
        const auto make = [&](unsigned w, std::size_t k) {
            Piece& p = pieces[k];
            TextFolding* piecesFolding = folding ? &workers[w].folding : nullptr;
            const SourceText piece(text.substr(p.begin, p.end - p.begin), piecesFolding);
            QuestionMaker maker(piece);
            int number = p.numberedBefore;
            for (std::size_t i = p.first; i < p.last; ++i) {
                if (!spans[i].question) continue;
                ElementParser& parser = workers[w].parser;
                parser.parse(text, spans[i]);
                if (isCategory(parser.root())) continue;
                const std::size_t end = i + 1 < spans.size() ? spans[i + 1].begin : text.size();
                MadeQuestion& m = p.made.emplace_back();
                m.q = maker.make(parser.root(), spans[i].begin - p.begin, end - p.begin, ++number);
                m.q.place = placeFrom(p.place, m.q.place);
                for (ImportNote& n : m.q.notes) n.place = placeFrom(p.place, n.place);
                if (piecesFolding) {
                    m.wanted = piecesFolding->wanted();
                    piecesFolding->clearWanted();
                    m.folded = piecesFolding->takeFolded();
                }
            }
        };
        const auto take = [&](std::size_t k) {
            std::vector<MadeQuestion> made = std::move(pieces[k].made);
            for (MadeQuestion& m : made) {
                if (folding) {
                    for (const char32_t c : m.wanted) folding->fold(c);  // unknown here too: wanted
                    for (const TextFolding::Folded& f : m.folded) folding->addFolded(f);
                }
                if (!in_.add(std::move(m.q))) return false;
            }
            return true;
        };
        partsInOrder(pieces.size(), threads_, 2 * threads_, make, take);
        return true;
    }

    ImportedInput readWhole() {
        pugi::xml_document doc;
        const std::string_view text = src_.text();
        QuestionMaker maker(src_);
        const pugi::xml_parse_result result =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            in_.notes.push_back({NoteKind::Error, src_.place(static_cast<std::size_t>(result.offset)),
                                 std::string("not well-formed XML: ") + result.description()});
            return std::move(in_);
        }
        if (const pugi::xml_node deep = tooDeep(doc)) {
            in_.notes.push_back({NoteKind::Error, maker.placeOf(deep), nestingMessage()});
            return std::move(in_);
        }
        const pugi::xml_node quiz = doc.child("quiz");
        if (!quiz) {
            in_.notes.push_back({NoteKind::Error, {1, 1}, "no <quiz> element: not a Moodle XML quiz"});
            return std::move(in_);
        }
        int number = 0;
        for (pugi::xml_node node = quiz.child("question"); node; node = node.next_sibling("question")) {
            if (isCategory(node)) continue;
            const std::size_t end = node.next_sibling() ? maker.offsetOf(node.next_sibling()) : text.size();
            if (!in_.add(maker.make(node, 0, end, ++number))) break;
        }
        return std::move(in_);
    }

    unsigned threads_;
};

}  // namespace

ImportedInput readMoodleXml(std::string_view bytes, TextFolding* folding, std::size_t most,
                            const QuestionSink& sink) {
    return Reader(bytes, folding, most, sink, 1).read();
}

ImportedInput readMoodleXmlOnThreads(unsigned threads, std::string_view bytes, TextFolding* folding,
                                     std::size_t most, const QuestionSink& sink) {
    return Reader(bytes, folding, most, sink, threads).read();
}

}  // namespace marvent
