#include "commands/import_command.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "codepage/file_text.h"
#include "commands/fold_option.h"
#include "commands/input_file.h"
#include "commands/output_file.h"
#include "commands/question_file.h"
#include "formats/exchange_format.h"
#include "quiz/append.h"
#include "quiz/question_scan.h"
#include "quiz/quiz_codec.h"

namespace marvent {

namespace {

// The end record's leftovers begin at field 3 (byte 158).
constexpr std::size_t kEndRecordRestFirst = 158;

struct ImportOptions {
    std::string format;
    std::vector<std::string> inputs;
    std::string file = kDefaultQuizFile;
    bool dryRun = false;
    bool skipBad = false;
    bool replace = false;
    bool skipDuplicates = false;
    std::string fold;  // --fold: empty, "true" or "letters"
};

// A question that passed, as its input carried it: its record's 640 bytes, which take a third of the
// memory of the Question they decode into.
struct Taken {
    std::string record;
    bool lossless = false;
    bool masterGiven = false;
};

struct Collected {
    std::deque<Taken> taken;  // grown without moving what it holds, nor room to spare
    std::optional<ImportedHeader> header;
    int bad = 0;  // questions that cannot be stored
    int skipped = 0;
    int duplicatesSkipped = 0;
    bool unreadable = false;  // an input that could not be read at all
    std::size_t read = 0;     // the questions read, good and bad
};

// The texts seen so far, with case and spacing ignored as check's duplicate rule ignores them, each with
// the question it is first seen in.
class SeenTexts {
  public:
    void add(const Question& q, std::string where) {
        if (auto text = normalised(q)) seen_.try_emplace(std::move(*text), std::move(where));
    }
    // The question that already holds the text of `q`, or nothing; `where` is told for `q` if it is new.
    const std::string* find(const Question& q, std::string where) {
        auto text = normalised(q);
        if (!text) return nullptr;
        const auto [it, added] = seen_.try_emplace(std::move(*text), std::move(where));
        return added ? nullptr : &it->second;
    }

  private:
    static std::optional<std::string> normalised(const Question& q) {
        const std::string record = encodeQuestionRecord(q);
        if (!scanQuestion(record).holdsText) return std::nullopt;
        char text[kNormalisedTextMax];
        return std::string(text, normaliseText(record, text));
    }
    std::unordered_map<std::string, std::string> seen_;
};

std::string questions(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " question" : " questions");
}

// Reads one input and tells its notes in the order of their places; a bad question's errors are warnings
// that it is skipped with --skip-bad, and its warnings are not told (it is not imported). A question
// whose text is seen already is told, and skipped with --skip-duplicates. Each question becomes its record
// as soon as it is read, so the input is never held as questions whole. The input is read no further than
// the question that would take the file past `room` more questions (good or bad), which is an error:
// false then, and nothing more is read.
bool collect(ExchangeFormat format, const std::string& name, std::string_view bytes, const ImportOptions& o,
             std::size_t room, TextFolding& folding, Diagnostics& diagnostics, SeenTexts& seen,
             Collected& out) {
    std::vector<ImportNote> questionNotes;
    const std::size_t takenBefore = out.taken.size();
    const int badBefore = out.bad, skippedBefore = out.skipped, duplicatesBefore = out.duplicatesSkipped;
    std::size_t read = 0;
    bool past = false;
    const auto take = [&](ImportedQuestion&& q) {
        if (read == room) {
            questionNotes.push_back({NoteKind::Error, q.place,
                                     q.label() + " would take " + o.file + " past " +
                                         std::to_string(kMostQuestions) +
                                         " questions; the rest of the input is not read"});
            past = true;
            return false;
        }
        ++read;
        auto record = questionRecord(q);
        for (ImportNote& n : q.notes) {
            if (!record && n.kind == NoteKind::Warning) continue;
            if (!record && o.skipBad) {
                n.kind = NoteKind::Warning;
                n.message = "skipped " + q.label() + ": " + n.message;
            }
            questionNotes.push_back(std::move(n));
        }
        if (!record) {
            ++out.bad;
            if (o.skipBad) ++out.skipped;
            return true;
        }
        const std::string where = q.label() + " of " + name + " (line " + std::to_string(q.place.line) + ")";
        if (const std::string* first = seen.find(*record, where)) {
            const std::string same = "the same text as " + *first + ", ignoring case and spacing";
            if (o.skipDuplicates) {
                questionNotes.push_back({NoteKind::Warning, q.place, "skipped " + q.label() + ": " + same});
                ++out.duplicatesSkipped;
                return true;
            }
            questionNotes.push_back({NoteKind::Warning, q.place, q.label() + " has " + same});
        }
        out.taken.push_back({encodeQuestionRecord(*record), q.lossless, q.masterGiven});
        return true;
    };
    ImportedInput in = readQuestions(format, bytes, &folding, room, take);
    std::vector<ImportNote> notes = std::move(in.notes);
    out.unreadable |= in.unreadable();
    if (in.unreadable() && !past) {
        // An input found not to be of its format (JSON finds out at its end) gives no questions.
        out.taken.erase(out.taken.begin() + static_cast<std::ptrdiff_t>(takenBefore), out.taken.end());
        out.bad = badBefore, out.skipped = skippedBefore, out.duplicatesSkipped = duplicatesBefore;
    } else {
        notes.insert(notes.end(), std::make_move_iterator(questionNotes.begin()),
                     std::make_move_iterator(questionNotes.end()));
        if (in.header && !out.header) out.header = in.header;
    }
    out.read += read;
    std::stable_sort(notes.begin(), notes.end(), [](const ImportNote& a, const ImportNote& b) {
        return a.place.line != b.place.line ? a.place.line < b.place.line : a.place.column < b.place.column;
    });
    for (const ImportNote& n : notes) {
        const InputLocation at{name, n.place.line, n.place.column};
        if (n.kind == NoteKind::Error)
            diagnostics.error(at, n.message);
        else
            diagnostics.warning(at, n.message);
    }
    for (const TextFolding::Folded& f : folding.takeFolded()) diagnostics.warning({name}, foldedMessage(f));
    return !past;
}

// The questions taken put behind those of `quiz` (in place of them with `replace`) as the menu's append
// stores them; the lossless ones keep the fields they carry, and with `replace` the header values that an
// input carries are restored.
void addQuestions(Quiz& quiz, Collected& c, bool replace) {
    if (replace) quiz.questions.clear();
    const std::size_t first = quiz.questions.size();
    // The fields that a lossless input carries and the append sets anew, kept to be restored after it.
    struct Carried {
        std::string reference, studentAnswer;
        std::int16_t masterNumber;
    };
    std::vector<Carried> carried;
    carried.reserve(c.taken.size());
    quiz.questions.reserve(first + c.taken.size());
    // Appended a few thousand at a time, each record let go as it is decoded, so that the questions are
    // never held twice (an append carries the same values over whatever it is cut into).
    constexpr std::size_t kChunk = 4096;
    std::vector<Question> added;
    added.reserve(std::min(kChunk, c.taken.size()));
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
        Question q = decodeQuestionRecord(c.taken[i].record);
        std::string().swap(c.taken[i].record);
        carried.push_back({q.reference, q.studentAnswer, q.masterNumber});
        added.push_back(std::move(q));
        if (added.size() == kChunk || i + 1 == c.taken.size()) {
            appendToQuiz(quiz, std::move(added));
            added.clear();
        }
    }
    for (std::size_t i = 0; i < c.taken.size(); ++i) {
        const Taken& t = c.taken[i];
        if (!t.lossless) continue;
        Question& q = quiz.questions[first + i];
        q.reference = carried[i].reference;
        q.studentAnswer = carried[i].studentAnswer;
        if (t.masterGiven) q.masterNumber = carried[i].masterNumber;
    }
    if (!c.taken.empty())
        quiz.endRecordRest = encodeQuestionRecord(quiz.questions.back()).substr(kEndRecordRestFirst);
    if (replace && c.header) {
        if (c.header->headerText) quiz.header.headerText = *c.header->headerText;
        if (c.header->gradeGiven) {
            quiz.header.gradeValue = c.header->gradeValue;
            quiz.header.studentName = c.header->studentName;
            quiz.header.gradeCount = c.header->gradeCount;
        }
    }
}

int runImport(const ImportOptions& o, CommandContext& context) {
    Diagnostics diagnostics(context.err);
    const ExchangeFormat format = *exchangeFormatNamed(o.format);
    if (std::count(o.inputs.begin(), o.inputs.end(), "-") > 1) {
        diagnostics.error("import: standard input (-) can be read once");
        return exitCode(ExitStatus::Usage);
    }
    ExitStatus status = checkOutputs(context, diagnostics, {o.file}, o.inputs);
    if (status != ExitStatus::Done) return exitCode(status);
    auto file =
        openQuestionFile(context, diagnostics, o.file, o.dryRun ? LockKind::Shared : LockKind::Exclusive,
                         WhenMissing::Empty, status);
    if (!file) return exitCode(status);

    std::vector<InputBytes> contents;
    ExitStatus worst = ExitStatus::Done;
    for (const std::string& name : o.inputs) {
        auto bytes = mapInputFile(context, diagnostics, name, status);
        if (!bytes && (worst == ExitStatus::Done || status == ExitStatus::FileUnusable)) worst = status;
        contents.push_back(bytes ? std::move(*bytes) : InputBytes());
    }
    if (worst != ExitStatus::Done) return exitCode(worst);

    Quiz& quiz = file->quiz;
    SeenTexts seen;
    if (!o.replace) {
        for (std::size_t i = 0; i < quiz.questions.size(); ++i)
            seen.add(quiz.questions[i], "question " + std::to_string(i + 1) + " of " + o.file);
    }
    // The inputs are read once; only when they hold characters that the file cannot store is the fold
    // helper asked for their folds and the inputs read again, the folds known.
    TextFolding folding(foldLevel(o.fold));
    Collected c;
    std::ostringstream told;
    int inputErrors = 0;
    for (int pass = 0; pass < 2; ++pass) {
        SeenTexts seenNow = seen;
        Diagnostics passDiagnostics(told);
        c = Collected();
        for (std::size_t i = 0; i < o.inputs.size(); ++i) {
            const std::size_t held = (o.replace ? 0 : quiz.questions.size()) + c.read;
            const std::size_t most = static_cast<std::size_t>(kMostQuestions);
            if (!collect(format, o.inputs[i], contents[i].bytes(), o, held < most ? most - held : 0, folding,
                         passDiagnostics, seenNow, c))
                break;
        }
        inputErrors = passDiagnostics.errors();
        if (pass == 1 || folding.wanted().empty() || !fetchFolds(folding)) break;
        told.str("");
    }
    context.err << told.str();
    const InputLocation where{o.file};
    const std::size_t before = quiz.questions.size();
    const std::size_t kept = o.replace ? 0 : before;
    const std::size_t total = kept + c.taken.size();
    if (total > static_cast<std::size_t>(kMostQuestions))
        diagnostics.error(
            where, "would hold " + questions(total) + "; it holds at most " + std::to_string(kMostQuestions));
    // Whatever the format, an input of no questions never empties the file.
    if (inputErrors + diagnostics.errors() == 0 && c.taken.empty() && o.replace)
        diagnostics.error("the input holds no question; --replace would empty " + o.file);
    if (inputErrors + diagnostics.errors() > 0) {
        const bool othersGood = c.bad > 0 && !c.taken.empty() && !c.unreadable && !o.skipBad;
        diagnostics.note("nothing imported; " + o.file + " is unchanged" +
                         (othersGood ? " (--skip-bad imports the others)" : ""));
        return exitCode(ExitStatus::InputFault);
    }
    if (total > static_cast<std::size_t>(kPrintedTestQuestions) && !c.taken.empty())
        diagnostics.warning(where, "will hold " + questions(total) +
                                       "; the printed test covers questions 1 to " +
                                       std::to_string(kPrintedTestQuestions));

    const bool hadGrade = quiz.header.hasGradeRecord();
    std::string student = fileTextToUtf8(withoutTrailingBlanks(quiz.header.studentName));
    if (!student.empty()) student.insert(0, " of ");
    const bool writes = !c.taken.empty() || (o.replace && before > 0);
    if (writes) addQuestions(quiz, c, o.replace);
    if (writes && hadGrade && !quiz.header.hasGradeRecord())
        diagnostics.warning(where, "the grade record" + student + " is cleared, as an append clears it");

    std::string summary = questions(c.taken.size());
    if (!c.taken.empty()) {
        summary += c.taken.size() == 1
                       ? " as question " + std::to_string(kept + 1)
                       : " as questions " + std::to_string(kept + 1) + " to " + std::to_string(total);
    }
    if (o.replace && before > 0) summary += " in place of the " + questions(before) + " of " + o.file;
    std::string skipped;
    if (c.skipped > 0) skipped = std::to_string(c.skipped) + " skipped";
    if (c.duplicatesSkipped > 0) {
        if (!skipped.empty()) skipped += "; ";
        skipped += std::to_string(c.duplicatesSkipped) +
                   (c.duplicatesSkipped == 1 ? " duplicate skipped" : " duplicates skipped");
    }
    if (!skipped.empty()) summary.append(" (").append(skipped).append(")");

    if (c.taken.empty()) diagnostics.note("the input holds no question; " + o.file + " is unchanged");
    if (o.dryRun) {
        context.out << "would import " << summary << "\n";
        return exitCode(ExitStatus::Done);
    }
    if (writes) {
        const ExitStatus written = replaceQuestionFile(context, diagnostics, *file, encodeQuiz(quiz));
        if (written != ExitStatus::Done) return exitCode(written);
    }
    context.out << "imported " << summary << "\n";
    return exitCode(ExitStatus::Done);
}

}  // namespace

CommandEntry importCommand() {
    return {"import", "add questions from GIFT, Aiken, Moodle XML, CSV or JSON", [](CLI::App& app) {
                auto o = std::make_shared<ImportOptions>();
                app.get_formatter()->column_width(22);
                addFormatArgument(app, o->format);
                app.add_option("INPUT", o->inputs, "the files to read, - for standard input")
                    ->required()
                    ->option_text(" ");
                addQuestionFileOption(app, o->file)->option_text("PATH");
                app.add_flag("--dry-run", o->dryRun, "write nothing; say what would be imported");
                app.add_flag("--skip-bad", o->skipBad, "import the good questions, listing each one skipped");
                app.add_flag("--replace", o->replace, "put the questions in place of all those of the file");
                addFoldOption(app, o->fold);
                app.add_flag("--skip-duplicates", o->skipDuplicates,
                             "leave out a question whose text is in the file or earlier in the input");
                app.footer(
                    "Each INPUT is UTF-8 (with or without a byte-order mark, LF or CR LF line ends). Its\n"
                    "questions are appended to the question file, or take the place of all its questions\n"
                    "with --replace, and the whole file is written anew in one step. Any error and nothing\n"
                    "is written: every error is listed as INPUT:LINE:COL: message. GIFT, Aiken, Moodle XML\n"
                    "and CSV's choices layout are stored as the menu's append stores them; the lossless CSV\n"
                    "layout and JSON restore every field they carry, json --replace the header text and the\n"
                    "grade record too. A question with the same text as one of the file or one before it\n"
                    "(ignoring case and spacing, as check's duplicate rule) is a warning naming both.\n"
                    "Inputs that hold no question add nothing and say so; with --replace they are refused\n"
                    "(exit 1), whatever the format, so that no input empties the file. The file never\n"
                    "holds more than 32765 questions: an input is read no further than the question that\n"
                    "would take it past them. JSON values and XML elements nested more than 256 levels\n"
                    "deep are an error.");
                return [o](CommandContext& context) { return runImport(*o, context); };
            }};
}

}  // namespace marvent
