/*
 * Declares the options and help of the sheets and scan commands and passes the work on to a helper
 * program. Each command entry makes an options struct, binds the options to its fields through its
 * add function, and returns the action to run after the parse. The parse in this program refuses
 * bad usage and shows the help; the values it stores are not handed over, because runInHelper is
 * given only the context and the helper's name. The add functions have external linkage, so the
 * same option table can serve another program too.
 */
#include "commands/sheet_commands.h"

#include <memory>

#include "commands/diagnostics.h"
#include "commands/exit_status.h"

namespace marvent {

namespace {

// The numbers in this text are typed by hand. The digits' range of 1 to 10 is enforced in
// addSheetsOptions and the default of 6 is set in SheetsOptions, so a change there has to be
// repeated here and in the option's own description.
constexpr const char* kSheetsHelp =
    "Answer sheets for a printed test, as a PDF laid out for the paper of PAPERSIZE or /etc/papersize (A4\n"
    "and Letter alike) and dated by SOURCE_DATE_EPOCH when it is set. Without --keys the sheet follows the\n"
    "question file's own order (version 0); with --keys KEYS.CSV of the versions command, one sheet per\n"
    "version (--versions all, or a list such as 1,3). Each page has four black corner squares, a QR code\n"
    "naming the test, version, sheet and page (the same printed beside it; it holds no answer), the\n"
    "student number as write-in boxes over D columns of bubbles 0 to 9 (--digits, 1 to 10, default 6), a\n"
    "line for the name, and per question its number and a bubble for each of its choices. Up to 112\n"
    "questions fit on a page and 200 on a sheet of two pages. Without --students the sheets are masters to\n"
    "copy; --students N writes N numbered sheets, the versions dealt in turn (1, 2, 3, 1, ...), from\n"
    "--first-serial (default 1).\n"
    "\n"
    "Exit status: 0 done; 1 an input or the question file is at fault; 2 usage, more than 200 questions,\n"
    "an unknown paper size; 3 a file could not be used.\n";

// The default of 200 dpi is named here and in the --dpi description, but the value that takes
// effect is the initial value of ScanOptions::dpi.
constexpr const char* kScanHelp =
    "Reads scanned answer sheets (PDF, rasterised at --dpi, default 200; PNG; JPEG; TIFF of one or more\n"
    "pages): a flatbed scan in grey at 200 to 300 dpi is best; a phone photo serves when all four corner\n"
    "squares are in the picture. Each page is found by its QR code and corner squares, in any of the four\n"
    "turns and up to 5 degrees askew, and refused, never guessed, when they disagree by more than 1 mm.\n"
    "Each bubble is measured against the page's own paper and corner squares: a question is its one\n"
    "marked bubble, blank, MULTI (more than one marked) or DOUBT (a light mark, an erasure's residue, two\n"
    "marks close in darkness); the student number is read the same way and, with --roster CLASS.csv\n"
    "(header number,name), checked and turned into the name.\n"
    "\n"
    "-o RESPONSES.csv (default): student,version,1,2,...,file,page,serial,flags, one row per sheet, for\n"
    "marvent grade; flags lists what needs a person (q12:MULTI;q7:DOUBT;student:DOUBT). --review\n"
    "REVIEW.pdf shows each flagged question's row as scanned, the reading and why. A page that cannot be\n"
    "read (no corner squares, no QR code, a sheet of another test, a fit that fails) is listed with its\n"
    "file, page and reason in SCANFAIL.csv beside the responses, and the batch goes on; a page scanned\n"
    "twice is read once; two students on one numbered sheet's page are both flagged; a missing page of a\n"
    "sheet is flagged.\n"
    "\n"
    "--fix RESPONSES.csv settles the flags: for each flagged question a line on standard input, A to E, or\n"
    "an empty line for none, or '?' to leave it flagged; --fixes FIXES.csv gives them as rows of\n"
    "serial,question,answer. The file is replaced whole with the settled answers.\n"
    "\n"
    "Exit status: 0 every page read; 1 some pages not read (the others' responses written) or an input at\n"
    "fault; 2 usage; 3 a file could not be used.\n";

}  // namespace

// Each option is bound to a field of `o` by reference, so `o` has to live until the parse is over.
// An option that is not given leaves its field untouched: the struct's initial values are the real
// defaults.
void addSheetsOptions(CLI::App& app, SheetsOptions& o) {
    app.add_option("-f,--file", o.file, "the question file (default QUIZ.DAT)")->option_text("PATH");
    app.add_option("--keys", o.keys, "KEYS.CSV of the versions command: one sheet per version");
    app.add_option("--versions", o.versions, "all (default) or the versions to print, as 1,3,...");
    // The range includes both ends and leaves out 0, so a 0 in the field can only mean that
    // --students was not given.
    app.add_option("--students", o.students, "write this many numbered sheets, the versions in turn")
        ->check(CLI::Range(1, 100000));
    app.add_option("--first-serial", o.firstSerial, "the first sheet's serial (default 1)")
        ->check(CLI::Range(1, 99999999));
    app.add_option("--digits", o.digits, "digits of the student number, 1 to 10 (default 6)")
        ->check(CLI::Range(1, 10));
    app.add_option("--subject", o.subject, "the subject, printed on every sheet (up to 255 characters)");
    app.add_option("-o,--output", o.output, "the PDF to write (default SHEETS.pdf)");
    app.footer(kSheetsHelp);
}

// The same binding rule as addSheetsOptions: `o` must outlive the parse.
void addScanOptions(CLI::App& app, ScanOptions& o) {
    // Not marked as required, because --fix settles a responses file that exists already and needs
    // no scans.
    app.add_option("SCANS", o.scans, "the scanned pages: PDF, PNG, JPEG or TIFF files");
    app.add_option("-f,--file", o.file, "the question file (default QUIZ.DAT)")->option_text("PATH");
    app.add_option("--keys", o.keys, "KEYS.CSV of the versions command, when the sheets are of versions");
    app.add_option("-o,--output", o.output, "the responses to write (default RESPONSES.csv)");
    app.add_option("--review", o.review, "write the flagged questions' rows to this PDF");
    app.add_option("--roster", o.roster, "CLASS.csv (number,name): check the numbers, write the names");
    app.add_option("--dpi", o.dpi, "the resolution a PDF is read at, 72 to 600 (default 200)")
        ->check(CLI::Range(72, 600));
    // A typed 0 is refused, which keeps 0 free to mean one job per core.
    app.add_option("--jobs", o.jobs, "pages read at once (default: one per core)")->check(CLI::Range(1, 256));
    app.add_option("--fix", o.fix, "settle the flags of this RESPONSES.csv");
    app.add_option("--fixes", o.fixes, "with --fix: the answers as serial,question,answer rows");
    app.footer(kScanHelp);
}

// The helper's own result is returned unchanged as the exit status of marvent.
int runInHelper(CommandContext& context, const std::string& name) {
    // An empty runHelper is the case of an installation without helpers; calling it untested would
    // throw std::bad_function_call if it is a std::function.
    if (context.runHelper) return context.runHelper(name);
    Diagnostics(context.err).error(name + ": this installation has no marvent-" + name + " helper");
    return exitCode(ExitStatus::FileUnusable);
}

CommandEntry sheetsCommand() {
    return {"sheets", "print answer sheets for a test and its versions", [](CLI::App& app) {
                // The struct is shared because the parse writes into it after this setup function
                // has returned. The action captures `o` only to keep those fields alive; it
                // doesn't read them.
                auto o = std::make_shared<SheetsOptions>();
                addSheetsOptions(app, *o);
                return [o](CommandContext& context) { return runInHelper(context, "sheets"); };
            }};
}

CommandEntry scanCommand() {
    return {"scan", "read scanned answer sheets into responses for grade", [](CLI::App& app) {
                // Held by the returned action for the same reason as in sheetsCommand.
                auto o = std::make_shared<ScanOptions>();
                addScanOptions(app, *o);
                return [o](CommandContext& context) { return runInHelper(context, "scan"); };
            }};
}

}  // namespace marvent
