#include "formats/moodle_xml_reader.h"

#include <cmath>
#include <cstdlib>
#include <pugixml.hpp>

#include "formats/html_text.h"
#include "formats/input_text.h"
#include "formats/reader_base.h"
#include "formats/xml_quiz_layout.h"

namespace marvent {

namespace {

std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The character data of `node`, every text and CDATA part of it.
std::string contentOf(pugi::xml_node node) {
    std::string out;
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

class Reader : ReaderBase {
  public:
    using ReaderBase::ReaderBase;

    ImportedInput read() {
        if (const auto spans = quizElementSpans(src_.text(), kMostNesting); spans && readEach(*spans))
            return std::move(in_);
        return readWhole();
    }

  private:
    // A plain quiz read one element at a time, each parsed alone with its places counted from its
    // start, so that no tree of the whole input is held. Every element is parsed once first, and false
    // (nothing read) when one fails, as the whole's parse then tells the fault.
    bool readEach(const std::vector<XmlElementSpan>& spans) {
        pugi::xml_document doc;
        for (const XmlElementSpan& span : spans)
            if (!parseAlone(doc, span)) return false;
        int number = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            if (!spans[i].question) continue;
            parseAlone(doc, spans[i]);
            base_ = spans[i].begin;
            const std::size_t end = i + 1 < spans.size() ? spans[i + 1].begin : src_.text().size();
            if (!question(doc.first_child(), end, number)) break;
        }
        return true;
    }

    // `span` parsed into `doc` (its bytes copied into storage used again); false unless it is one
    // element.
    bool parseAlone(pugi::xml_document& doc, const XmlElementSpan& span) {
        bytes_.assign(src_.text().substr(span.begin, span.end - span.begin));
        const pugi::xml_parse_result result =
            doc.load_buffer_inplace(bytes_.data(), bytes_.size(), pugi::parse_default, pugi::encoding_utf8);
        const pugi::xml_node root = doc.first_child();
        return result && root.type() == pugi::node_element && root == doc.last_child();
    }

    ImportedInput readWhole() {
        pugi::xml_document doc;
        const std::string_view text = src_.text();
        const pugi::xml_parse_result result =
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            in_.notes.push_back({NoteKind::Error, src_.place(static_cast<std::size_t>(result.offset)),
                                 std::string("not well-formed XML: ") + result.description()});
            return std::move(in_);
        }
        if (const pugi::xml_node deep = tooDeep(doc)) {
            in_.notes.push_back({NoteKind::Error, placeOf(deep), nestingMessage()});
            return std::move(in_);
        }
        const pugi::xml_node quiz = doc.child("quiz");
        if (!quiz) {
            in_.notes.push_back({NoteKind::Error, {1, 1}, "no <quiz> element: not a Moodle XML quiz"});
            return std::move(in_);
        }
        int number = 0;
        for (pugi::xml_node node = quiz.child("question"); node; node = node.next_sibling("question"))
            if (!question(node, node.next_sibling() ? offsetOf(node.next_sibling()) : text.size(), number))
                break;
        return std::move(in_);
    }

    // The question `node`, whose text ends at `end`, read and added as the next after `number`; false
    // when no more are wanted.
    bool question(pugi::xml_node node, std::size_t end, int& number) {
        const std::string type = node.attribute("type").value();
        if (type == "category") return true;
        ImportedQuestion q;
        q.number = ++number;
        q.place = placeOf(node);
        end_ = end;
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
        return in_.add(std::move(q));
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

    // The text of `holder`'s <text> in `holder`'s format (Moodle's auto-format when it names none).
    PlainText textOf(pugi::xml_node holder) const {
        const pugi::xml_node text = holder.child("text");
        const std::string format = holder.attribute("format").as_string("moodle_auto_format");
        const std::string value = contentOf(text);
        if (format == "html") return htmlToText(value, false);
        if (format == "moodle_auto_format") return htmlToText(value, true);
        PlainText out;
        std::string_view rest = value;
        for (;;) {
            const std::size_t nl = rest.find('\n');
            std::string_view line = rest.substr(0, nl);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            out.lines.emplace_back(withoutTrailingBlanks(line));
            if (nl == std::string_view::npos) break;
            rest.remove_prefix(nl + 1);
        }
        while (!out.lines.empty() && out.lines.back().empty()) out.lines.pop_back();
        return out;
    }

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
        const std::string f(trim(answer.attribute("fraction").as_string("0")));
        char* stop = nullptr;
        value = std::strtod(f.c_str(), &stop);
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
        q.choices = {"True", "False"};
        int right = 0;
        for (pugi::xml_node a = node.child("answer"); a; a = a.next_sibling("answer")) {
            double f = 0;
            if (!fraction(a, q, f) || std::fabs(f - 100) >= 1e-6) continue;
            const std::string word = asciiLowered(trim(contentOf(a.child("text"))));
            if (word != "true" && word != "false") {
                q.error(placeOf(a), "a true/false answer is \"true\" or \"false\"");
                continue;
            }
            ++right;
            q.answer = word == "true" ? 0 : 1;
        }
        if (right != 1) q.error(q.place, "a true/false question has one answer of fraction 100");
    }

    std::size_t end_ = 0;
    std::size_t base_ = 0;  // where the parsed text begins in the input
    std::string bytes_;     // the element parsed alone
};

}  // namespace

ImportedInput readMoodleXml(std::string_view bytes, TextFolding* folding, std::size_t most,
                            const QuestionSink& sink) {
    return Reader(bytes, folding, most, sink).read();
}

}  // namespace marvent
