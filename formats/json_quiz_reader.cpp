/*
 * Turns a JSON question list into an ImportedInput in a single pass. parseJson hands over each
 * item of the top-level "questions" array as soon as it is complete, and a callback converts it
 * with question(), which goes to lossless() for stored text lines or to choices() for a stem with
 * choices. The results gather in an ImportedInput of their own, since "format" and "version" may
 * stand behind the list in the file. Once the text is parsed, the top object is checked, the
 * header read, and only then are the questions moved into in_. Faults are told as notes with their
 * place.
 */
#include "formats/json_quiz_reader.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "codepage/letter_case.h"
#include "formats/json_tree.h"
#include "formats/reader_base.h"
#include "quiz/answer_letter.h"
#include "quizfile/record_layout.h"

namespace marvent {

namespace {

using Kind = JsonValue::Kind;

// Good for one read(): the result is moved out of in_ at the end, and spare_ passes a record's
// storage from one question to the next.
class Reader : ReaderBase {
  public:
    using ReaderBase::ReaderBase;

    ImportedInput read() {
        JsonFault fault;
        // The questions are read as the parser finishes each, and kept only if the list proves to be ours.
        ImportedInput questions;
        questions.most = in_.most;
        questions.sink = in_.sink;
        // The item lies in storage that the parser empties as soon as this callback returns, so
        // whatever a question keeps has to be copied out of it, not held as a view. Returning
        // false stops the parse.
        const auto root = parseJson(src_.text(), fault, "questions", [&](JsonValue&& item) {
            ImportedQuestion q;
            q.number = static_cast<int>(questions.read) + 1;
            q.place = place(item.offset);
            question(item, q);
            const bool more = questions.add(std::move(q));
            // If add() moved the record on, the optional still holds an emptied Question, which
            // serves as well: lossless() clears it before use.
            if (q.record) spare_ = std::move(q.record);  // its storage, for the next question
            return more;
        });
        // A callback that returned false leaves root empty and fault unset, so this case has to be
        // ruled out before an empty root is taken for a parse fault.
        if (questions.stopped) return questions;
        if (!root) {
            inputError(fault.offset, fault.message);
            return std::move(in_);
        }
        if (!root->isObject()) {
            inputError(root->offset,
                       "not a MARVENT question list: the top is an object {\"format\": "
                       "\"marvent-quiz\", ...}");
            return std::move(in_);
        }
        const JsonValue* format = root->member("format");
        if (!format || format->kind != Kind::String || format->text() != "marvent-quiz") {
            inputError(format ? format->offset : root->offset,
                       "not a MARVENT question list: \"format\" is \"marvent-quiz\"");
            return std::move(in_);
        }
        const JsonValue* version = root->member("version");
        // Only the integer 1 passes: 1.0 arrives as Kind::Float and "1" as a string.
        if (!version || version->kind != Kind::Integer || version->integer != 1) {
            inputError(version ? version->offset : root->offset,
                       "an unknown version: this MARVENT reads \"version\": 1");
            return std::move(in_);
        }
        unread(*root, {"format", "version", "headerText", "grade", "questions"}, in_.notes);
        header(*root);
        // When this is an array, its items went to the callback and were not kept in the tree;
        // what is left here is its kind and its offset.
        const JsonValue* list = root->member("questions");
        if (!list || list->kind != Kind::Array) {
            inputError(list ? list->offset : root->offset, "\"questions\" is a list [...]");
            return std::move(in_);
        }
        if (in_.unreadable()) return std::move(in_);
        in_.questions = std::move(questions.questions);
        return std::move(in_);
    }

  private:
    std::optional<Question> spare_;  // a record's storage, used again

    TextPlace place(std::size_t offset) const { return src_.place(offset); }
    void inputError(std::size_t offset, std::string message) {
        in_.notes.push_back({NoteKind::Error, place(offset), std::move(message)});
    }

    // Warnings for the members of `object` that are not read.
    void unread(const JsonValue& object, std::initializer_list<std::string_view> known,
                std::vector<ImportNote>& notes) {
        for (std::size_t i = 0; i < object.keys.size(); ++i) {
            const std::string_view key = object.keys[i];
            // Export names them in the order given: the one in its place is looked at first.
            if (i < known.size() && known.begin()[i] == key) continue;
            if (std::find(known.begin(), known.end(), key) != known.end()) continue;
            notes.push_back({NoteKind::Warning, place(object.keyOffsets[i]),
                             "the member \"" + std::string(object.keys[i]) + "\" is not read"});
        }
    }

    // A string member as the file's bytes, at most `width` characters (no limit at 0) and on one line,
    // filled with blanks to `width`; nothing when it is missing or at fault (told in `notes`).
    std::optional<std::string> text(const JsonValue& object, std::string_view key, std::size_t width,
                                    std::vector<ImportNote>& notes) {
        const JsonValue* v = object.member(key);
        if (!v) return std::nullopt;
        if (v->kind != Kind::String) {
            notes.push_back({NoteKind::Error, place(v->offset), memberName(key) + " is a string"});
            return std::nullopt;
        }
        std::string out;
        if (!line(*v, key, width, notes, out)) return std::nullopt;
        return out;
    }

    static std::string memberName(std::string_view key) { return std::string("\"").append(key).append("\""); }

    // The string `v` (member `key`, or line `key` of "lines" when it is a number) as the file's bytes in
    // `out`, as `text` makes it; false when it is at fault (`out` is then of no use).
    bool line(const JsonValue& v, std::string_view key, std::size_t width, std::vector<ImportNote>& notes,
              std::string& out) {
        // The line numbers "1" to "8" start with a digit, which sorts at or below '9' in ASCII,
        // while the member names passed here start with a letter, which sorts above. The key must
        // not be empty.
        const auto name = [&] { return key[0] <= '9' ? "line " + std::string(key) : memberName(key); };
        // A string without an escape holds no control byte.
        if (v.owned && v.text().find('\n') != std::string_view::npos) {
            notes.push_back({NoteKind::Error, place(v.offset), name() + " holds a line break"});
            return false;
        }
        // StorableText reports through notes, so a longer list is the sign that the string could
        // not be taken; one added note of any kind rejects it.
        const std::size_t before = notes.size();
        // Trailing blanks go before the width is checked: with width 3, "A1" followed by ten
        // blanks becomes "A1", fits, and is filled to "A1 " below.
        StorableText(src_, v.offset, v.end, notes).line(withoutTrailingBlanks(v.text()), out);
        if (notes.size() != before) return false;
        if (width > 0 && out.size() > width) {
            notes.push_back({NoteKind::Error, place(v.offset),
                             name() + " holds " + std::to_string(out.size()) +
                                 " characters; it holds at most " + std::to_string(width)});
            return false;
        }
        if (width > 0) out.resize(width, ' ');
        return true;
    }

    // A whole-number member from -32768 to 32767.
    std::optional<std::int16_t> number(const JsonValue& object, std::string_view key,
                                       std::vector<ImportNote>& notes) {
        const JsonValue* v = object.member(key);
        if (!v) return std::nullopt;
        // 5.0 is refused too, as it arrives as Kind::Float. An integer above INT64_MAX is held as
        // INT64_MAX with integerFits false, so its stored value is not the one in the text.
        if (v->kind != Kind::Integer || !v->integerFits || v->integer < -32768 || v->integer > 32767) {
            notes.push_back(
                {NoteKind::Error, place(v->offset),
                 std::string("\"").append(key).append("\" is a whole number from -32768 to 32767")});
            return std::nullopt;
        }
        return static_cast<std::int16_t>(v->integer);
    }

    void header(const JsonValue& root) {
        ImportedHeader h;
        h.headerText = text(root, "headerText", kHeaderTextWidth, in_.notes);
        if (const JsonValue* grade = root.member("grade")) {
            if (!grade->isObject()) {
                inputError(grade->offset, "\"grade\" is an object {\"student\", \"count\", \"value\"}");
            } else {
                unread(*grade, {"student", "count", "value"}, in_.notes);
                // Set even for an empty object, which so gives a blank name and two zeros. A
                // faulty member falls back in the same way, but its error has been noted by then,
                // so the fallback does not hide it.
                h.gradeGiven = true;
                h.studentName =
                    text(*grade, "student", kStudentNameWidth, in_.notes).value_or(std::string(25, ' '));
                h.gradeCount = number(*grade, "count", in_.notes).value_or(0);
                h.gradeValue = number(*grade, "value", in_.notes).value_or(0);
            }
        }
        if (h.headerText || h.gradeGiven) in_.header = h;
    }

    void question(const JsonValue& item, ImportedQuestion& q) {
        if (!item.isObject()) return q.error(q.place, "a question is an object {\"lines\": [...], ...}");
        unread(item, {"number", "master", "reference", "answer", "studentAnswer", "lines", "stem", "choices"},
               q.notes);
        // "lines" wins when "stem" and "choices" are there as well, as they are in files from
        // writeJsonQuiz where the choices were recognised; those two are then not looked at,
        // faulty or not.
        if (const JsonValue* lines = item.member("lines")) return lossless(item, *lines, q);
        if (item.member("stem") || item.member("choices")) return choices(item, q);
        q.error(q.place, "a question has \"lines\", or \"stem\" and \"choices\"");
    }

    void lossless(const JsonValue& item, const JsonValue& lines, ImportedQuestion& q) {
        q.lossless = true;
        if (spare_) {
            q.record = std::move(spare_);
            spare_.reset();
            // The record may still carry an earlier question: members absent from this one, and
            // lines beyond the end of a short list, are not written below and would keep their old
            // text.
            q.record->clear();
        } else {
            q.record.emplace();
        }
        if (lines.kind != Kind::Array) return q.error(place(lines.offset), "\"lines\" is a list of strings");
        // No return here: the first lines are still read for faults of their own, and the loop's
        // bound keeps the rest out of record->lines.
        if (lines.items.size() > static_cast<std::size_t>(kQuestionLines))
            q.error(place(lines.offset),
                    std::to_string(lines.items.size()) + " lines; a question holds at most 8");
        static constexpr std::string_view kNumbers[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
        for (std::size_t k = 0; k < lines.items.size() && k < static_cast<std::size_t>(kQuestionLines); ++k) {
            const JsonValue& v = lines.items[k];
            if (v.kind != Kind::String) {
                q.error(place(v.offset), "line " + std::string(kNumbers[k]) + " is a string");
                continue;
            }
            // Into the record's line, whose storage is used again: a bad line makes the question bad.
            line(v, kNumbers[k], kLineWidth, q.notes, q.record->lines[k]);
        }
        if (auto a = text(item, "answer", 1, q.notes)) q.record->answer = std::move(*a);
        if (auto r = text(item, "reference", 3, q.notes)) q.record->reference = std::move(*r);
        if (auto s = text(item, "studentAnswer", 1, q.notes)) q.record->studentAnswer = std::move(*s);
        if (auto m = number(item, "master", q.notes)) {
            q.record->masterNumber = *m;
            q.masterGiven = true;
        }
    }

    void choices(const JsonValue& item, ImportedQuestion& q) {
        if (const JsonValue* stem = item.member("stem")) {
            if (stem->kind != Kind::String) {
                q.error(place(stem->offset), "\"stem\" is a string");
            } else {
                StorableText t(src_, stem->offset, stem->end, q.notes);
                std::string_view rest = stem->text();
                // Splits at each line feed and yields at least one line: "A\nB" gives "A" and "B",
                // "A\n" gives "A" and an empty line, and an empty stem gives one empty line.
                for (;;) {
                    const std::size_t nl = rest.find('\n');
                    std::string_view line = rest.substr(0, nl);
                    if (nl != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);  // CR LF
                    q.stem.push_back(t.line(withoutTrailingBlanks(line)));
                    if (nl == std::string_view::npos) break;
                    rest.remove_prefix(nl + 1);
                }
            }
        }
        const JsonValue* list = item.member("choices");
        if (!list || list->kind != Kind::Array)
            return q.error(list ? place(list->offset) : q.place, "\"choices\" is a list of strings");
        for (const JsonValue& c : list->items) {
            if (c.kind != Kind::String) {
                q.error(place(c.offset), "a choice is a string");
                continue;
            }
            std::string text(c.text());
            // Done before the trim, so a line break at the end goes as a blank would, while "a\nb"
            // becomes "a b".
            std::replace(text.begin(), text.end(), '\n', ' ');
            StorableText t(src_, c.offset, c.end, q.notes);
            q.choices.push_back(t.line(withoutTrailingBlanks(text)));
        }
        // Counts the items of the list, not q.choices, so an item that is not a string still holds
        // its position: ["a", 5, "c"] gives 3 though q.choices has 2 entries, and the answer is
        // judged against 3.
        const int n = static_cast<int>(list->items.size());
        if (n < 2)
            q.error(place(list->offset),
                    std::to_string(n) + (n == 1 ? " choice" : " choices") + "; a question has at least 2");
        if (n > 5) q.error(place(list->offset), std::to_string(n) + " choices; a question has at most 5");
        const JsonValue* a = item.member("answer");
        const bool letter = a && a->kind == Kind::String && a->text().size() == 1;
        const char l = letter ? asciiUpper(a->text()[0]) : '\0';
        if (!letter || choiceIndex(l, n) < 0)
            return q.error(a ? place(a->offset) : q.place, "\"answer\" is the letter of one of the choices");
        q.answer = choiceIndex(l, n);
    }
};

}  // namespace

ImportedInput readJsonQuiz(std::string_view bytes, TextFolding* folding, std::size_t most,
                           const QuestionSink& sink) {
    return Reader(bytes, folding, most, sink).read();
}

}  // namespace marvent
