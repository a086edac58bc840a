#include "formats/moodle_xml_writer.h"

#include "formats/text_out.h"

namespace marvent {

namespace {

// The escaping rule handed to appendUtf8: which characters need an entity, and which entity each
// gets.
struct HtmlEscapes {
    static bool special(char c) { return c == '&' || c == '<' || c == '>' || c == '"'; }
    static void write(char c, std::string& out) {
        // The last case takes whatever is left, which is the quote; a character added to special()
        // needs a case of its own here.
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
    }
};

// `html` as the content of a <text>: one CDATA section, as the platforms write it. The HTML never holds
// "]]>", which would end it: every > of the text is escaped.
void addHtml(std::string& out, const std::string& html) {
    out.append("      <text><![CDATA[").append(html).append("]]></text>\n");
}

}  // namespace

// Written directly, as pugixml's save with an indent of two blanks writes the same document (the tests
// hold the two together), so that no document of the whole export is built.
std::string writeMoodleXml(const QuestionRecords& questions, std::vector<ExportFault>& faults,
                           bool keepLines) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out.reserve(questions.size() * 900 + 64);
    const std::size_t empty = out.size();
    out += "<quiz>\n";
    std::string html;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto form = choiceForm(questions[i], number, faults, keepLines);
        if (!form) continue;
        out += "  <question type=\"multichoice\">\n    <name>\n      <text>Q";
        out += std::to_string(number);
        out += "</text>\n    </name>\n    <questiontext format=\"html\">\n";
        html.clear();
        for (std::size_t k = 0; k < form->stem.size(); ++k) {
            if (k > 0) html += "<br>";
            appendUtf8<HtmlEscapes>(form->stem[k], html);
        }
        addHtml(out, html);
        out +=
            "    </questiontext>\n    <single>true</single>\n    <shuffleanswers>0</shuffleanswers>\n"
            "    <answernumbering>ABCD</answernumbering>\n";
        for (std::size_t c = 0; c < form->choices.size(); ++c) {
            out += static_cast<int>(c) == form->answer ? "    <answer fraction=\"100\" format=\"html\">\n"
                                                       : "    <answer fraction=\"0\" format=\"html\">\n";
            html.clear();
            appendUtf8<HtmlEscapes>(form->choices[c], html);
            addHtml(out, html);
            out += "    </answer>\n";
        }
        out += "  </question>\n";
    }
    if (out.size() == empty + 7) {
        out.resize(empty);
        out += "<quiz />\n";
    } else {
        out += "</quiz>\n";
    }
    return out;
}

}  // namespace marvent
