#include "commands/import_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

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

struct Collected {
    Collected(const Quiz& quiz, bool replace) : records(quiz, replace) {}
    RecordAppend records;  // the file as it will be, the questions taken added as they come
    Question question;     // a question of the multiple-choice form, its storage used again for the next
    std::string record;    // and its record
    std::optional<ImportedHeader> header;
    int bad = 0;  // questions that cannot be stored
    int skipped = 0;
    int duplicatesSkipped = 0;
    bool unreadable = false;  // an input that could not be read at all
    std::size_t read = 0;     // the questions read, good and bad
};

// Where a question is first seen, told only when a later one has its text.
struct Origin {
    int input = -1;  // among the inputs; -1 for the question file
    int number = 0;
    int line = 0;
    std::string title;
};

// The texts seen so far, with case and spacing ignored as check's duplicate rule ignores them, each with
// the question it is first seen in: the texts kept one behind the other in one string, found through a
// table of open addressing by the hash that the scan of a record gives.
class SeenTexts {
  public:
    // The question that already holds the text of `record`, or nothing; `where` is kept for it if new.
    const Origin* find(std::string_view record, Origin&& where) {
        char text[kNormalisedTextMax];
        const NormalisedText scan = normalisedText(record, text);
        if (!scan.holdsText) return nullptr;
        const std::string_view mine(text, scan.length);
        if ((entries_.size() + 1) * 2 > slots_.size()) grow();
        std::size_t at = scan.hash & (slots_.size() - 1);
        for (; slots_[at] != 0; at = (at + 1) & (slots_.size() - 1)) {
            const Entry& e = entries_[slots_[at] - 1];
            if (e.hash == scan.hash && std::string_view(texts_).substr(e.offset, e.length) == mine)
                return &e.origin;
        }
        entries_.push_back({scan.hash, texts_.size(), mine.size(), std::move(where)});
        slots_[at] = entries_.size();
        texts_ += mine;
        return nullptr;
    }

  private:
    struct Entry {
        std::size_t hash, offset, length;
        Origin origin;
    };
    void grow() {
        slots_.assign(std::max<std::size_t>(1024, slots_.size() * 2), 0);
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            std::size_t at = entries_[i].hash & (slots_.size() - 1);
            while (slots_[at] != 0) at = (at + 1) & (slots_.size() - 1);
            slots_[at] = i + 1;
        }
    }
    std::string texts_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> slots_;  // entry + 1, 0 for a free slot
};

// "question 3 of in.gift (line 12)", "question 7 of QUIZ.DAT".
std::string where(const Origin& o, const std::vector<std::string>& inputs, const std::string& file) {
    if (o.input < 0) return "question " + std::to_string(o.number) + " of " + file;
    ImportedQuestion q;
    q.number = o.number;
    q.title = o.title;
    return q.label() + " of " + inputs[static_cast<std::size_t>(o.input)] + " (line " +
           std::to_string(o.line) + ")";
}

std::string questions(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " question" : " questions");
}

// Reads one input and tells its notes in the order of their places; a bad question's errors are warnings
// that it is skipped with --skip-bad, and its warnings are not told (it is not imported). A question
// whose text is seen already is told, and skipped with --skip-duplicates. Each question becomes its record
// as soon as it is read, so the input is never held as questions whole. The input is read no further than
// the question that would take the file past `room` more questions (good or bad), which is an error:
// false then, and nothing more is read.
bool collect(ExchangeFormat format, const std::vector<std::string>& names, int input, std::string_view bytes,
             const ImportOptions& o, std::size_t room, TextFolding& folding, Diagnostics& diagnostics,
             SeenTexts& seen, Collected& out) {
    const std::string& name = names[static_cast<std::size_t>(input)];
    std::vector<ImportNote> questionNotes;
    const std::size_t takenBefore = out.records.added();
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
        const Question* record = questionRecord(q, out.question);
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
        out.record.clear();
        appendQuestionRecord(*record, out.record);
        if (const Origin* first = seen.find(out.record, {input, q.number, q.place.line, q.title})) {
            const std::string same =
                "the same text as " + where(*first, names, o.file) + ", ignoring case and spacing";
            if (o.skipDuplicates) {
                questionNotes.push_back({NoteKind::Warning, q.place, "skipped " + q.label() + ": " + same});
                ++out.duplicatesSkipped;
                return true;
            }
            questionNotes.push_back({NoteKind::Warning, q.place, q.label() + " has " + same});
        }
        out.records.add(out.record, q.lossless, q.lossless && q.masterGiven);
        return true;
    };
    ImportedInput in = readQuestions(format, bytes, &folding, room, take);
    std::vector<ImportNote> notes = std::move(in.notes);
    out.unreadable |= in.unreadable();
    if (in.unreadable() && !past) {
        // An input found not to be of its format (JSON finds out at its end) gives no questions.
        out.records.dropFrom(takenBefore);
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
    // The inputs are read once; only when they hold characters that the file cannot store is the fold
    // helper asked for their folds and the inputs read again, the folds known.
    TextFolding folding(foldLevel(o.fold));
    std::unique_ptr<Collected> collected;
    std::ostringstream told;
    int inputErrors = 0;
    for (int pass = 0; pass < 2; ++pass) {
        SeenTexts seen;
        if (!o.replace) {
            std::string record;
            for (std::size_t i = 0; i < quiz.questions.size(); ++i) {
                record.clear();
                appendQuestionRecord(quiz.questions[i], record);
                seen.find(record, {-1, static_cast<int>(i) + 1, 0, {}});
            }
        }
        Diagnostics passDiagnostics(told);
        collected.reset();
        collected = std::make_unique<Collected>(quiz, o.replace);
        Collected& c = *collected;
        for (std::size_t i = 0; i < o.inputs.size(); ++i) {
            const std::size_t held = (o.replace ? 0 : quiz.questions.size()) + c.read;
            const std::size_t most = static_cast<std::size_t>(kMostQuestions);
            if (!collect(format, o.inputs, static_cast<int>(i), contents[i].bytes(), o,
                         held < most ? most - held : 0, folding, passDiagnostics, seen, c))
                break;
        }
        inputErrors = passDiagnostics.errors();
        if (pass == 1 || folding.wanted().empty() || !fetchFolds(folding)) break;
        told.str("");
    }
    context.err << told.str();
    Collected& c = *collected;
    const std::size_t taken = c.records.added();
    const InputLocation where{o.file};
    const std::size_t before = quiz.questions.size();
    const std::size_t kept = o.replace ? 0 : before;
    const std::size_t total = kept + taken;
    if (total > static_cast<std::size_t>(kMostQuestions))
        diagnostics.error(
            where, "would hold " + questions(total) + "; it holds at most " + std::to_string(kMostQuestions));
    // Whatever the format, an input of no questions never empties the file.
    if (inputErrors + diagnostics.errors() == 0 && taken == 0 && o.replace)
        diagnostics.error("the input holds no question; --replace would empty " + o.file);
    if (inputErrors + diagnostics.errors() > 0) {
        const bool othersGood = c.bad > 0 && taken > 0 && !c.unreadable && !o.skipBad;
        diagnostics.note("nothing imported; " + o.file + " is unchanged" +
                         (othersGood ? " (--skip-bad imports the others)" : ""));
        return exitCode(ExitStatus::InputFault);
    }
    if (total > static_cast<std::size_t>(kPrintedTestQuestions) && taken > 0)
        diagnostics.warning(where, "will hold " + questions(total) +
                                       "; the printed test covers questions 1 to " +
                                       std::to_string(kPrintedTestQuestions));

    const bool hadGrade = quiz.header.hasGradeRecord();
    std::string student = fileTextToUtf8(withoutTrailingBlanks(quiz.header.studentName));
    if (!student.empty()) student.insert(0, " of ");
    const bool writes = taken > 0 || (o.replace && before > 0);
    if (writes) {
        c.records.settle(quiz);
        if (o.replace && c.header) {
            if (c.header->headerText) quiz.header.headerText = *c.header->headerText;
            if (c.header->gradeGiven) {
                quiz.header.gradeValue = c.header->gradeValue;
                quiz.header.studentName = c.header->studentName;
                quiz.header.gradeCount = c.header->gradeCount;
            }
        }
    }
    if (writes && hadGrade && !quiz.header.hasGradeRecord())
        diagnostics.warning(where, "the grade record" + student + " is cleared, as an append clears it");

    std::string summary = questions(taken);
    if (taken > 0) {
        summary += taken == 1 ? " as question " + std::to_string(kept + 1)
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

    if (taken == 0) diagnostics.note("the input holds no question; " + o.file + " is unchanged");
    if (o.dryRun) {
        context.out << "would import " << summary << "\n";
        return exitCode(ExitStatus::Done);
    }
    if (writes) {
        const ExitStatus written = replaceQuestionFile(context, diagnostics, *file, c.records.take(quiz));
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
