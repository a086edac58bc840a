#include "formats/moodle_xml_writer.h"

#include <pugixml.hpp>
#include <sstream>

#include "formats/html_text.h"

namespace marvent {

namespace {

void addText(pugi::xml_node parent, const char* name, const std::string& text) {
    parent.append_child(name).append_child(pugi::node_pcdata).set_value(text.c_str());
}

// `html` as the character data of `parent`'s <text>: one CDATA section as the platforms write it, or
// escaped text where the HTML itself holds "]]>".
void addHtml(pugi::xml_node parent, const std::string& html) {
    pugi::xml_node text = parent.append_child("text");
    const bool cdata = html.find("]]>") == std::string::npos;
    text.append_child(cdata ? pugi::node_cdata : pugi::node_pcdata).set_value(html.c_str());
}

}  // namespace

std::string writeMoodleXml(const Quiz& quiz, std::vector<ExportFault>& faults) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("quiz");
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto form = choiceForm(quiz.questions[i], number, faults);
        if (!form) continue;
        pugi::xml_node q = root.append_child("question");
        q.append_attribute("type") = "multichoice";
        addText(q.append_child("name"), "text", "Q" + std::to_string(number));
        std::string html;
        for (std::size_t k = 0; k < form->stem.size(); ++k) {
            if (k > 0) html += "<br>";
            html += htmlEscape(form->stem[k]);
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
            addHtml(a, htmlEscape(form->choices[c]));
        }
    }
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace marvent
