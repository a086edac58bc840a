#include "formats/moodle_xml_writer.h"

#include <pugixml.hpp>

#include "formats/text_out.h"

namespace marvent {

namespace {

struct HtmlEscapes {
    static bool special(char c) { return c == '&' || c == '<' || c == '>' || c == '"'; }
    static void write(char c, std::string& out) {
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&quot;";
    }
};

void addText(pugi::xml_node parent, const char* name, const char* text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text);
}

// `html` as the character data of `parent`'s <text>: one CDATA section as the platforms write it, or
// escaped text where the HTML itself holds "]]>".
void addHtml(pugi::xml_node parent, const std::string& html) {
    pugi::xml_node text = parent.append_child("text");
    const bool cdata = html.find("]]>") == std::string::npos;
    text.append_child(cdata ? pugi::node_cdata : pugi::node_pcdata).set_value(html.c_str());
}

struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, std::size_t size) override {
        out.append(static_cast<const char*>(data), size);
    }
};

}  // namespace

std::string writeMoodleXml(const Quiz& quiz, std::vector<ExportFault>& faults, bool keepLines) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("quiz");
    std::string html;
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto form = choiceForm(quiz.questions[i], number, faults, keepLines);
        if (!form) continue;
        pugi::xml_node q = root.append_child("question");
        q.append_attribute("type") = "multichoice";
        const std::string name = std::string("Q").append(std::to_string(number));
        addText(q.append_child("name"), "text", name.c_str());
        html.clear();
        for (std::size_t k = 0; k < form->stem.size(); ++k) {
            if (k > 0) html += "<br>";
            appendUtf8<HtmlEscapes>(form->stem[k], html);
        }
        pugi::xml_node text = q.append_child("questiontext");
        text.append_attribute("format") = "html";
        addHtml(text, html);
        addText(q, "single", "true");
        addText(q, "shuffleanswers", "0");
        addText(q, "answernumbering", "ABCD");
        for (std::size_t c = 0; c < form->choices.size(); ++c) {
            pugi::xml_node a = q.append_child("answer");
            a.append_attribute("fraction") = static_cast<int>(c) == form->answer ? "100" : "0";
            a.append_attribute("format") = "html";
            html.clear();
            appendUtf8<HtmlEscapes>(form->choices[c], html);
            addHtml(a, html);
        }
    }
    StringWriter writer;
    writer.out.reserve(quiz.questions.size() * 900);
    doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return std::move(writer.out);
}

}  // namespace marvent
