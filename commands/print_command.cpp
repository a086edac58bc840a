#include "commands/print_command.h"

#include "codepage/cp437.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "commands/output_file.h"
#include "commands/pdf_settings.h"
#include "commands/question_file.h"
#include "commands/subject_option.h"
#include "formats/input_text.h"
#include "pdf/pdf_helper.h"

namespace marvent {

namespace {

struct PrintOptions {
    std::string file = kDefaultQuizFile;
    std::string subject;
    PrintWhat what = PrintWhat::Both;
    std::string output;
};

int runPrint(CommandContext& context, const PrintOptions& o) {
    Diagnostics diagnostics(context.err);
    ExitStatus refused = ExitStatus::Done;
    const std::optional<std::string> given = subjectOption(diagnostics, o.subject, refused);
    if (!given) return exitCode(refused);
    const std::string& subject = *given;
    const bool toStdout = o.output.empty() || o.output == "-";
    const bool pdf = !toStdout && hasPdfExtension(o.output);
    PdfInfo info;
    if (pdf && !pdfSettings(context, diagnostics, o.subject, info)) return exitCode(ExitStatus::Usage);

    ExitStatus status = ExitStatus::Done;
    auto q = openQuestionFile(context, diagnostics, o.file, LockKind::Shared, WhenMissing::Refuse, status);
    if (!q) return exitCode(status);
    const std::vector<Question>& questions = q->quiz.questions;
    const std::vector<PrintedPage> test =
        o.what == PrintWhat::Key ? std::vector<PrintedPage>{} : layoutTest(questions, {subject, ""});
    const std::vector<PrintedPage> key =
        o.what == PrintWhat::Test ? std::vector<PrintedPage>{} : layoutKey(questions);

    if (!pdf) {
        const std::string text = printoutText(test, key, o.what);
        if (!toStdout) return exitCode(writeOutputFile(context, diagnostics, o.output, text));
        context.out << text;
        return exitCode(ExitStatus::Done);
    }
    std::string reason, bytes;
    auto doc = PdfPages::create(info, reason);
    if (doc) {
        doc->addPrintedPages(test);
        doc->addPrintedPages(key);
    }
    if (!doc || !doc->finish(bytes, reason)) {
        diagnostics.error(o.output + ": " + reason);
        return exitCode(ExitStatus::FileUnusable);
    }
    return exitCode(writeOutputFile(context, diagnostics, o.output, bytes));
}

}  // namespace

std::string printoutText(const std::vector<PrintedPage>& test, const std::vector<PrintedPage>& key,
                         PrintWhat what) {
    std::string text;
    // Each line's characters as their glyphs; the line ends stay control codes.
    const auto append = [&text](const std::vector<PrintedPage>& pages) {
        for (const PrintedPage& page : pages) {
            for (const std::string& line : page.lines) {
                appendCp437AsUtf8(line, text);
                text += "\r\n";
            }
            for (int i = 0; i < page.breakLines; ++i) text += "\r\n";
        }
    };
    append(test);
    if (what == PrintWhat::Both) text += '\f';
    append(key);
    return text;
}

CommandEntry printCommand() {
    return {
        "print", "print the test and its answer key as text or as a PDF",
        [](CLI::App& app) -> std::function<int(CommandContext&)> {
            auto o = std::make_shared<PrintOptions>();
            auto what = std::make_shared<std::string>("both");
            app.get_formatter()->column_width(22);
            app.add_option("-f,--file", o->file, "the question file (default QUIZ.DAT)")->option_text("PATH");
            app.add_option("--subject", o->subject,
                           "the subject in every page heading (up to 255 characters)")
                ->option_text("TEXT");
            app.add_option("--what", *what, "test, key, or both (the default): what to print")
                ->check(CLI::IsMember({"test", "key", "both"}))
                ->option_text("WHAT");
            app.add_option("-o,--output", o->output,
                           "a PDF if OUT ends in .pdf, else text; none or -: stdout")
                ->option_text("OUT");
            app.footer(
                "Every question of the file is printed, six to a page as the menu prints them (the menu\n"
                "stops at 200). Text is UTF-8 with CR LF line ends and one form feed before the key.\n"
                "A PDF is laid out for the paper of PAPERSIZE or /etc/papersize (A4 when none is set)\n"
                "and dated by SOURCE_DATE_EPOCH when it is set.");
            return [o, what](CommandContext& context) {
                o->what = *what == "test"  ? PrintWhat::Test
                          : *what == "key" ? PrintWhat::Key
                                           : PrintWhat::Both;
                return runPrint(context, *o);
            };
        }};
}

}  // namespace marvent
