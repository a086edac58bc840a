#include "commands/print_command.h"

#include "codepage/cp437.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "commands/fold_option.h"
#include "commands/output_file.h"
#include "commands/pdf_settings.h"
#include "commands/question_file.h"
#include "commands/subject_option.h"
#include "formats/input_text.h"
#include "pdf/pdf_helper.h"
#include "quiz/page_layout.h"
#include "quiz/question_records.h"

namespace marvent {

namespace {

struct PrintOptions {
    std::string file = kDefaultQuizFile;
    std::string subject;
    std::string fold;  // --fold: empty, "true" or "letters"
    PrintWhat what = PrintWhat::Both;
    std::string output;
    std::string keyOutput;
};

// A file to print: its name, what goes in it, and the lines before the key's heading.
struct PrintFile {
    std::string path;
    PrintWhat what;
    std::vector<std::string> keyFirst;
};

// The questions printed, read from the file's records one at a time, and the test's heading.
struct Printout {
    const QuestionRecords& records;
    TestHeading heading;

    QuestionAt question() const {
        return [this](std::size_t i) -> const Question& { return records[i]; };
    }
    std::string text(const PrintFile& f) const {
        std::vector<PrintedPage> test, key;
        const auto into = [](std::vector<PrintedPage>& pages) {
            return [&pages](const PrintedPage& page) { pages.push_back(page); };
        };
        if (f.what != PrintWhat::Key) eachTestPage(records.size(), question(), heading, into(test));
        if (f.what != PrintWhat::Test) eachKeyPage(records.size(), question(), f.keyFirst, into(key));
        return printoutText(test, key, f.what);
    }
    // The pages as they are laid out go straight into the frame sent to the helper.
    void send(const PrintFile& f, const PdfInfo& info, PdfSet& set) const {
        // At most a question's nine whole lines and its key line on the wire, with a page heading a page.
        const std::size_t most =
            (records.size() + 1) * (9 * (8 + 80) + 8 + 40) + 8192 + heading.subject.size();
        PdfSetDocument doc(info, most);
        const auto add = [&doc](const PrintedPage& page) { doc.addPage(page.lines); };
        if (f.what != PrintWhat::Key) eachTestPage(records.size(), question(), heading, add);
        if (f.what != PrintWhat::Test) eachKeyPage(records.size(), question(), f.keyFirst, add);
        set.add(std::move(doc));
    }
};

// The files' bytes: a PDF for a name ending in .pdf, made by the helper of `set`, else text. False, with
// the file at fault and the reason, when a PDF cannot be made.
bool render(const std::vector<PrintFile>& wanted, const Printout& printout, const PdfInfo& info, PdfSet* set,
            std::vector<OutputFileBytes>& files, std::string& failed, std::string& reason) {
    std::vector<std::size_t> drawn;
    for (const PrintFile& f : wanted) {
        files.push_back({f.path, ""});
        if (!hasPdfExtension(f.path)) {
            files.back().bytes = printout.text(f);
            continue;
        }
        // The title tells the key from the test in a reader's window: "ALGEBRA, KEY".
        PdfInfo titled = info;
        if (f.what == PrintWhat::Key) titled.title += titled.title.empty() ? "KEY" : ", KEY";
        printout.send(f, titled, *set);
        drawn.push_back(files.size() - 1);
    }
    // The helper ends as soon as it has written them, while the files are written here.
    if (set) set->endInput();
    for (std::size_t i : drawn) {
        if (!set->next(files[i].bytes, reason)) {
            failed = files[i].path;
            return false;
        }
    }
    return true;
}

int runPrint(CommandContext& context, const PrintOptions& o) {
    Diagnostics diagnostics(context.err);
    ExitStatus refused = ExitStatus::Done;
    const std::optional<std::string> given = subjectOption(diagnostics, o.subject, o.fold, refused);
    if (!given) return exitCode(refused);
    const std::string& subject = *given;
    const bool toStdout = o.output.empty() || o.output == "-";
    const bool stream = isStreamOutput(context, o.output);
    if (!o.keyOutput.empty() && (o.what != PrintWhat::Both || isStreamOutput(context, o.keyOutput))) {
        diagnostics.error(o.what != PrintWhat::Both ? "--key-output: only with --what both"
                                                    : "--key-output: names a file, not " + o.keyOutput);
        return exitCode(ExitStatus::Usage);
    }
    // A file gets the test or the key alone: with both, the key goes to a file of its own.
    std::string testPath, keyPath;
    if (o.what == PrintWhat::Both && (!stream || !o.keyOutput.empty())) {
        testPath = o.output;
        keyPath = o.keyOutput.empty() ? keyFileName(o.output) : o.keyOutput;
    } else if (o.what == PrintWhat::Key && !stream) {
        keyPath = o.output;
    }
    const bool pdf = (!toStdout && hasPdfExtension(o.output)) || hasPdfExtension(keyPath);
    PdfInfo info;
    if (pdf && !pdfSettings(context, diagnostics, o.subject, info)) return exitCode(ExitStatus::Usage);
    if (!pdf && !keyPath.empty() && !sourceDateSetting(context, diagnostics, info.date))
        return exitCode(ExitStatus::Usage);

    ExitStatus status = checkOutputs(
        context, diagnostics, {testPath.empty() && keyPath.empty() ? o.output : testPath, keyPath}, {o.file});
    if (status != ExitStatus::Done) return exitCode(status);
    // The helper that makes the PDFs starts now, and finds its font while the pages are laid out here.
    std::unique_ptr<PdfSet> set;
    std::string failed, reason;
    if (pdf && !(set = PdfSet::create(info.paper, 0, reason))) {
        diagnostics.error((hasPdfExtension(keyPath) && !hasPdfExtension(testPath) ? keyPath : o.output) +
                          ": " + reason);
        return exitCode(ExitStatus::FileUnusable);
    }
    auto q = openQuestionFile(context, diagnostics, o.file, LockKind::Shared, WhenMissing::Refuse, status,
                              QuestionsRead::Mapped);
    if (!q) return exitCode(status);
    const QuestionRecords records(q->quiz, q->view());
    const Printout printout{records, {subject, ""}};
    if (keyPath.empty()) {
        // One stream, as a printer takes it: the test, a form feed, the key.
        const PrintFile one{toStdout ? "-" : o.output, o.what, {}};
        if (toStdout) {
            context.out << printout.text(one);
            return exitCode(ExitStatus::Done);
        }
        std::vector<OutputFileBytes> files;
        if (!render({one}, printout, info, set.get(), files, failed, reason)) {
            diagnostics.error(failed + ": " + reason);
            return exitCode(ExitStatus::FileUnusable);
        }
        status = writeOutputFile(context, diagnostics, o.output, files[0].bytes);
        if (set) set->end();
        return exitCode(status);
    }

    // A key in a file of its own says so, with the subject and the date: SOURCE_DATE_EPOCH's, else the
    // question file's.
    FileAttributes quizFile;
    if (!info.date && q->file->attributes(quizFile) == 0) info.date = quizFile.modified;
    std::vector<PrintFile> wanted;
    std::string testText;
    if (!testPath.empty() && toStdout)
        testText = printout.text({"-", PrintWhat::Test, {}});
    else if (!testPath.empty())
        wanted.push_back({testPath, PrintWhat::Test, {}});
    wanted.push_back(
        {keyPath, PrintWhat::Key, answerKeyHeading({subject, 0, calendarDate(info.date.value_or(0))})});
    std::vector<OutputFileBytes> files;
    if (!render(wanted, printout, info, set.get(), files, failed, reason)) {
        diagnostics.error(failed + ": " + reason);
        return exitCode(ExitStatus::FileUnusable);
    }
    status = writeOutputFiles(context, diagnostics, files);
    if (set) set->end();
    if (status != ExitStatus::Done) return exitCode(status);
    context.out << testText;
    if (o.what == PrintWhat::Both)
        diagnostics.note("the test is in " + printable(toStdout ? "<stdout>" : testPath) + ", the key in " +
                         printable(keyPath));
    return exitCode(ExitStatus::Done);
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
            // Pages are parted by blank lines, not by form feeds: a page of 60 lines with
            // breakLines 6 makes 66 line ends.
            for (int i = 0; i < page.breakLines; ++i) text += "\r\n";
        }
    };
    append(test);
    // Written only for Both, and then even if the test has no pages, so a reader can split the
    // text at this character.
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
            addQuestionFileOption(app, o->file)->option_text("PATH");
            app.add_option("--subject", o->subject,
                           "the subject in every page heading (up to 255 characters)")
                ->option_text("TEXT");
            addFoldOption(app, o->fold);
            app.add_option("--what", *what, "test, key, or both (the default): what to print")
                ->check(CLI::IsMember({"test", "key", "both"}))
                ->option_text("WHAT");
            app.add_option("-o,--output", o->output,
                           "a PDF if OUT ends in .pdf, else text; none or -: stdout")
                ->option_text("OUT");
            app.add_option("--key-output", o->keyOutput,
                           "the key's file (default: OUT, -KEY before the extension)")
                ->option_text("PATH");
            app.footer(
                "Every question of the file is printed, six to a page as the menu prints them (the menu\n"
                "stops at 200). Text is UTF-8 with CR LF line ends. The key never shares a file with the\n"
                "test: with --what both and OUT a file, the test goes to OUT and the key to OUT with -KEY\n"
                "before its extension (T.pdf, T-KEY.pdf) or to --key-output, both files or neither, and a\n"
                "key in a file of its own begins with ANSWER KEY, the subject and the date. Standard\n"
                "output, a device or a FIFO gets one stream: the test, one form feed, the key.\n"
                "A PDF is laid out for the paper of PAPERSIZE or /etc/papersize (A4 when none is set).\n"
                "PDFs and the key are dated by SOURCE_DATE_EPOCH when it is set; the key, else by the\n"
                "question file's last change.");
            return [o, what](CommandContext& context) {
                o->what = *what == "test"  ? PrintWhat::Test
                          : *what == "key" ? PrintWhat::Key
                                           : PrintWhat::Both;
                return runPrint(context, *o);
            };
        }};
}

}  // namespace marvent
