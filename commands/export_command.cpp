/*
 * Registers the export command and runs it: the questions of the quiz file are turned into one
 * string of bytes in the chosen format, and that string is then written out. The option parser
 * fills a shared ExportOptions, and runExport reads it once parsing is over. Options are checked
 * first, then the output path, and only then is the question file opened under a shared lock.
 * Questions that the format cannot carry come back as faults, which either stop the export or
 * become warnings under --skip-bad.
 */
#include "commands/export_command.h"

#include <memory>

#include "commands/output_file.h"
#include "commands/question_file.h"
#include "formats/exchange_format.h"

namespace marvent {

namespace {

struct ExportOptions {
    std::string format;
    std::string file = kDefaultQuizFile;
    std::string output;
    bool skipBad = false;
    bool keepLines = false;
    std::string layout = "lossless";
    bool bom = false;
    std::string separator = ",";
    bool spreadsheetSafe = false;
    // The parser's handles for the csv options, kept so that runExport can tell a given option
    // from a default value. exportCommand must fill all four slots, because runExport calls
    // count() on each without a null check.
    CLI::Option* csvOnly[4] = {};
};

int runExport(const ExportOptions& o, CommandContext& context) {
    Diagnostics diagnostics(context.err);
    // The result is dereferenced unchecked, so o.format must already be a name that
    // exchangeFormatNamed knows.
    const ExchangeFormat format = *exchangeFormatNamed(o.format);
    if (format != ExchangeFormat::Csv) {
        for (const CLI::Option* option : o.csvOnly) {
            // Counts appearances, not values: "--separator ," with gift is refused although the
            // comma is the default.
            if (option->count() == 0) continue;
            diagnostics.error("export: " + option->get_name() + " is an option of csv only");
            context.err << "Run 'marvent export --help' for the options.\n";
            return exitCode(ExitStatus::Usage);
        }
    }
    ExitStatus status = checkOutputs(context, diagnostics, {o.output}, {o.file});
    if (status != ExitStatus::Done) return exitCode(status);
    auto file = openQuestionFile(context, diagnostics, o.file, LockKind::Shared, WhenMissing::Refuse, status,
                                 QuestionsRead::Mapped);
    if (!file) return exitCode(status);
    // separator[0] is the whole separator, since the option accepts just "," or ";".
    const CsvLayout layout{o.layout == "choices", o.bom, o.separator[0], o.spreadsheetSafe};
    std::vector<ExportFault> faults;
    // The bytes are complete in memory before anything is written, so a fault found in the last
    // question can still stop the export. The records are built on the open file's view, so this
    // must come before file.reset().
    const std::string bytes =
        writeQuestions(format, QuestionRecords(file->quiz, file->view()), layout, faults, o.keepLines);
    file.reset();  // the lock is not held while the output is written

    const InputLocation where{o.file};
    for (const ExportFault& f : faults) {
        const std::string question = "question " + std::to_string(f.number);
        if (o.skipBad)
            diagnostics.warning(where, "skipped " + question + ": " + f.message);
        else
            diagnostics.error(where, question + ": " + f.message);
    }
    // With two faulty questions out of ten, --skip-bad gives two warnings and goes on to write;
    // without it there are two errors and this note, and the output is not touched.
    if (!faults.empty() && !o.skipBad) {
        diagnostics.note("nothing exported; --skip-bad exports the other questions");
        return exitCode(ExitStatus::InputFault);
    }
    return exitCode(writeOutputFile(context, diagnostics, o.output.empty() ? "-" : o.output, bytes));
}

}  // namespace

CommandEntry exportCommand() {
    return {
        "export", "write the questions in GIFT, Aiken, Moodle XML, CSV or JSON", [](CLI::App& app) {
            // The options below are bound to fields of this object, and the returned closure
            // shares its ownership, so the fields outlive this setup function until the command
            // runs.
            auto o = std::make_shared<ExportOptions>();
            app.get_formatter()->column_width(22);
            addFormatArgument(app, o->format);
            addQuestionFileOption(app, o->file)->option_text("PATH");
            app.add_option("-o,--output", o->output, "write into OUT instead of standard output")
                ->option_text("OUT");
            app.add_flag("--skip-bad", o->skipBad, "leave out the questions without choices, listing each");
            app.add_flag("--keep-lines", o->keepLines, "write every line break of a question's text as one");
            o->csvOnly[0] = app.add_option("--layout", o->layout, "csv: lossless (the default) or choices")
                                ->check(CLI::IsMember({"lossless", "choices"}))
                                ->option_text("LAYOUT");
            o->csvOnly[1] = app.add_flag("--bom", o->bom, "csv: begin with a UTF-8 byte-order mark");
            o->csvOnly[2] = app.add_option("--separator", o->separator, "csv: , (the default) or ;")
                                ->check(CLI::IsMember({",", ";"}))
                                ->option_text("SEP");
            o->csvOnly[3] = app.add_flag("--spreadsheet-safe", o->spreadsheetSafe,
                                         "csv: ' before a text field beginning = + - @ tab CR");
            app.footer(
                "gift, aiken, moodle-xml and csv --layout choices need each question's choices: lines\n"
                "that begin \"A. \", \"B. \", ... behind the question's text, its answer naming one of\n"
                "them; a question without them is an error (nothing is written) unless --skip-bad.\n"
                "The lossless csv layout (number,master,reference,answer,student_answer,line1..line8)\n"
                "and json carry every field; the choices layout is number,question,A,B,C,D,E,answer.\n"
                "A line break that the import's wrap at 79 columns made (the line, a blank and the\n"
                "next line's first word would not fit) is written as a blank; any other break stays a\n"
                "line break (gift \\n, moodle-xml <br>); --keep-lines writes every break as one.\n"
                "OUT is written whole beside its place and renamed into it (see OUTPUTS in the manual).\n"
                "--spreadsheet-safe puts one ' before a text field that begins with =, +, -, @, a tab\n"
                "or a CR, which a spreadsheet would run as a formula (a number stays as it is); without\n"
                "it every field is written as stored, so that a round trip gives the same file.");
            return [o](CommandContext& context) { return runExport(*o, context); };
        }};
}

}  // namespace marvent
