#include "formats/json_quiz_writer.h"

#include <nlohmann/json.hpp>

#include "codepage/file_text.h"
#include "formats/imported_question.h"
#include "quiz/choices.h"

namespace marvent {

namespace {

std::string text(std::string_view fileText) {
    return fileTextToUtf8(withoutTrailingBlanks(fileText));
}

}  // namespace

std::string writeJsonQuiz(const Quiz& quiz) {
    using Json = nlohmann::ordered_json;
    Json root = {{"format", "marvent-quiz"},
                 {"version", 1},
                 {"headerText", text(quiz.header.headerText)},
                 {"grade",
                  {{"student", text(quiz.header.studentName)},
                   {"count", quiz.header.gradeCount},
                   {"value", quiz.header.gradeValue}}}};
    Json questions = Json::array();
    for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
        const Question& q = quiz.questions[i];
        Json lines = Json::array();
        for (const std::string& l : q.lines) lines.push_back(text(l));
        Json j = {{"number", i + 1},
                  {"master", q.masterNumber},
                  {"reference", text(q.reference)},
                  {"answer", text(q.answer)},
                  {"studentAnswer", text(q.studentAnswer)},
                  {"lines", std::move(lines)}};
        if (const auto r = recogniseChoices(q)) {
            std::string stem;
            for (std::size_t k = 0; k < r->stem.size(); ++k) {
                if (k > 0) stem += '\n';
                stem += fileTextToUtf8(r->stem[k]);
            }
            Json choices = Json::array();
            for (const Choice& c : r->choices) choices.push_back(fileTextToUtf8(c.text()));
            j["stem"] = std::move(stem);
            j["choices"] = std::move(choices);
        }
        questions.push_back(std::move(j));
    }
    root["questions"] = std::move(questions);
    return root.dump(2) + "\n";
}

}  // namespace marvent
