/*
 * Builds the whole JSON text of a question list in one string, from front to back. JsonOut appends
 * straight to it and tracks only the depth and whether the open container is still empty, from
 * which commas, line breaks and indents follow. It does not check its use: the caller has to pair
 * open() with close() and to call key() or item() before each value inside a container.
 */
#include "formats/json_quiz_writer.h"

#include "formats/imported_question.h"
#include "formats/text_out.h"
#include "quiz/choices.h"

namespace marvent {

namespace {

// The quote, the backslash and byte 0 (U+0000); bytes 1 to 31 stand for the pictures of the code page.
struct JsonEscapes {
    static bool special(char c) { return c == '"' || c == '\\' || c == '\0'; }
    static void write(char c, std::string& out) { out += c == '"' ? "\\\"" : c == '\\' ? "\\\\" : "\\u0000"; }
};

// The JSON text is written as nlohmann-json's dump with an indent of 2 writes the same value (the tests
// hold the two together), directly: the largest file is written in a tenth of the time.
class JsonOut {
  public:
    explicit JsonOut(std::size_t reserve) { out_.reserve(reserve); }

    void open(char bracket) {
        out_ += bracket;
        ++depth_;
        first_ = true;
    }
    // first_ still true means nothing was written inside, so the bracket closes on the same line.
    // Afterwards first_ is false: the closed container is itself an entry of the outer one, and
    // the next entry there needs a comma.
    void close(char bracket) {
        --depth_;
        if (!first_) newline();
        out_ += bracket;
        first_ = false;
    }
    void key(std::string_view name) {
        item();
        out_ += '"';
        out_ += name;
        out_ += "\": ";
    }
    void item() {
        if (!first_) out_ += ',';
        newline();
        first_ = false;
    }
    // File text without its trailing blanks.
    void text(std::string_view fileText) {
        out_ += '"';
        appendUtf8<JsonEscapes>(withoutTrailingBlanks(fileText), out_);
        out_ += '"';
        first_ = false;
    }
    void textLines(const std::vector<std::string>& lines) {
        out_ += '"';
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // Two characters, a backslash and an n: the lines A and B are written as "A\nB", which
            // choices() in the reader splits again. Unlike in text(), trailing blanks of a line
            // stay.
            if (k > 0) out_ += "\\n";
            appendUtf8<JsonEscapes>(lines[k], out_);
        }
        out_ += '"';
        first_ = false;
    }
    void number(long v) {
        out_ += std::to_string(v);
        first_ = false;
    }
    void emptyArray() {
        out_ += "[]";
        first_ = false;
    }
    std::string finish() {
        out_ += '\n';
        return std::move(out_);
    }

  private:
    void newline() {
        out_ += '\n';
        out_.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }
    std::string out_;
    int depth_ = 0;
    bool first_ = true;
};

}  // namespace

std::string writeJsonQuiz(const QuestionRecords& questions) {
    JsonOut j(1024 + questions.size() * 1000);
    j.open('{');
    // The member names and their order, here and in each question, are those the reader gives to
    // unread(); a member renamed here alone is no longer read there.
    j.key("format");
    j.text("marvent-quiz");
    j.key("version");
    j.number(1);
    j.key("headerText");
    j.text(questions.header().headerText);
    j.key("grade");
    j.open('{');
    j.key("student");
    j.text(questions.header().studentName);
    j.key("count");
    j.number(questions.header().gradeCount);
    j.key("value");
    j.number(questions.header().gradeValue);
    j.close('}');
    j.key("questions");
    if (questions.empty())
        j.emptyArray();
    else
        j.open('[');
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question& q = questions[i];
        j.item();
        j.open('{');
        j.key("number");
        j.number(static_cast<long>(i) + 1);
        j.key("master");
        j.number(q.masterNumber);
        j.key("reference");
        j.text(q.reference);
        j.key("answer");
        j.text(q.answer);
        j.key("studentAnswer");
        j.text(q.studentAnswer);
        j.key("lines");
        j.open('[');
        for (const std::string& l : q.lines) {
            j.item();
            j.text(l);
        }
        j.close(']');
        if (const auto r = recogniseChoices(q)) {
            j.key("stem");
            j.textLines(r->stem);
            j.key("choices");
            j.open('[');
            for (const Choice& c : r->choices) {
                j.item();
                j.text(c.text());
            }
            j.close(']');
        }
        j.close('}');
    }
    // An empty list was written whole by emptyArray() and opened no bracket.
    if (!questions.empty()) j.close(']');
    j.close('}');
    return j.finish();
}

}  // namespace marvent
