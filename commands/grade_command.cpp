/*
 * Grades one or more response sheets against the question file and, for versions other than 0,
 * against a keys file. Each input is read whole and parsed; the answers go straight into a Grader
 * while the students go into a Roster, and the two are later matched by row index. Faults in the
 * rows are gathered over the inputs and stop the run before any output. After that the grades feed
 * the item analysis, which supplies the optional PDF report, the optional items CSV and the
 * summary on standard error, while the scores go to standard output.
 */
#include "commands/grade_command.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <memory>

#include "codepage/letter_case.h"
#include "commands/keys_file.h"
#include "commands/output_file.h"
#include "commands/pdf_settings.h"
#include "commands/question_file.h"
#include "grading/grade_report.h"
#include "grading/grade_tables.h"
#include "grading/response_sheet.h"
#include "quiz/page_layout.h"

namespace marvent {

namespace {

// An empty keys, items or report means that the option was not given, and runGrade tests for that
// before using it. The sort word is limited to three values by the parser.
struct GradeOptions {
    std::vector<std::string> inputs;
    std::string file = kDefaultQuizFile;
    std::string keys;
    std::string items;
    std::string report;
    std::string subject;
    std::string sort = "input";
    bool acceptFlags = false;
};

// Shown as the footer of the command's help. It restates the exit statuses of runGrade and the
// words that --sort accepts, so a change to either needs one here.
constexpr const char* kGradeHelp =
    "Each RESPONSES.CSV (a file, or - for standard input; ',' or ';' between fields) has a header row,\n"
    "and its columns are found by name: student, version (optional; 0 when absent or blank) and one per\n"
    "position, 1, 2, ...; other columns are ignored, so the RESULTS.CSV of take and a sheet typed or\n"
    "scanned elsewhere both serve. Answers are A to E in either case, blank for none. Version 0 is the\n"
    "question file's own order; every other version takes its positions, right answers and letters from\n"
    "--keys KEYS.CSV of the versions command, which must match the question file's master numbers. An\n"
    "unknown version, an answer beyond the test's questions or a letter outside A to E is an error\n"
    "FILE:LINE:COL; every error is listed and nothing is written. The RESPONSES.csv of marvent scan may\n"
    "hold flags (a flags column, answers MULTI or DOUBT): a row with one is refused until they are settled\n"
    "(marvent scan --fix), or with --accept-flags graded with MULTI and DOUBT as wrong.\n"
    "\n"
    "Standard output: student,version,right,questions,percent for each student. Standard error: a\n"
    "summary (students, mean score, KR-20) and the flagged questions. --items FILE: question,master,\n"
    "facility,discrimination,point_biserial,A,B,C,D,E,blank,flags for each question of the file, the\n"
    "choices counted in the file's letters. Facility is the share right; discrimination the share right\n"
    "in the upper group less the share in the lower group, each the 27 % of the students with the\n"
    "highest and the lowest scores (to the nearest whole student, at least one; ties at a cut by the\n"
    "order of the rows); the point-biserial correlation is taken with the score, the question included;\n"
    "it and KR-20 use the population variance. Flags: negative discrimination, a wrong choice nobody\n"
    "chose, facility above 0.9 or below 0.2. -o REPORT.pdf, for the teacher: page 1 the class at a\n"
    "glance (students, mean, median, lowest and highest score, the histogram, KR-20 and what it means),\n"
    "the class list (student, version, right, percent; --sort name or score, else the input's order),\n"
    "facility against discrimination for every question (by master number, every label readable), the\n"
    "question table with a key to each statistic, and the choices of the flagged questions; the subject\n"
    "(--subject) and \"page N of M\" on every page. It is laid out for the paper of PAPERSIZE or\n"
    "/etc/papersize and dated by SOURCE_DATE_EPOCH when it is set, else by the latest change of the\n"
    "responses.\n"
    "\n"
    "Exit status: 0 done; 1 an input or the question file is at fault; 2 usage, an unknown paper size or a\n"
    "SOURCE_DATE_EPOCH that is no number of seconds; 3 a file could not be used.\n";

// A whole input: standard input for "-", else the file under a shared lock (waited for: a hand-in that
// appends to it holds the lock for milliseconds).
ExitStatus readInput(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                     std::string& bytes, std::int64_t& modified) {
    // Standard input leaves `modified` as it was, so it has no part in dating the report.
    if (path == "-") {
        bytes.assign(std::istreambuf_iterator<char>(context.in), {});
        return ExitStatus::Done;
    }
    WholeFile read;
    const int e = readWholeFile(context.files, path, {.wait = LockWait::Wait, .attributes = true}, read);
    if (e == 0) {
        bytes = std::move(read.bytes);
        // Keeps the later of the two times, so that after several inputs the caller holds the time
        // of the latest change among the files.
        modified = std::max(modified, read.attributes.modified);
    }
    if (e != 0) {
        diagnostics.error(fileFailure(context.files, path, e));
        return fileFailureStatus(e);
    }
    return ExitStatus::Done;
}

// Warnings and errors part here: runGrade stops on the count of errors, so a fault marked as a
// warning is told without blocking the grades.
void tell(Diagnostics& d, const std::string& input, const std::vector<CsvFault>& faults) {
    for (const CsvFault& f : faults) {
        if (f.warning)
            d.warning(InputLocation{input, f.line, f.column}, f.message);
        else
            d.error(InputLocation{input, f.line, f.column}, f.message);
    }
}

// The summary on standard error: the class, and the flagged questions.
void summarise(Diagnostics& d, const ItemAnalysis& a) {
    const TestStats& t = a.test;
    // The percentage is the mean over the number of questions: a mean of 7.5 of 10 gives 75. With
    // no questions it is set to 0 instead of dividing by zero. KR-20 may be absent, and the reason
    // told is then chosen by the number of questions: fewer than two, or else equal scores.
    d.note("grade: " + std::to_string(t.students) + (t.students == 1 ? " student" : " students") +
           ", mean score " + fixed(t.mean, 2) + " of " + std::to_string(t.questions) + " (" +
           fixed(t.questions ? 100.0 * t.mean / t.questions : 0.0, 1) + " %), KR-20 " +
           (t.kr20 ? fixed(*t.kr20, 2)
                   : "none (" + std::string(t.questions < 2 ? "one question" : "equal scores") + ")"));
    // Counting goes on past the limit so that the rest can be told as a number: 13 flagged
    // questions give ten notes and then "3 more".
    constexpr int kShown = 10;
    int flagged = 0;
    for (const ItemStats& i : a.items) {
        if (i.flags.empty()) continue;
        if (++flagged <= kShown)
            d.note("grade: question " + std::to_string(i.question) + " (master " + std::to_string(i.master) +
                   "): " + flagText(i));
    }
    if (flagged > kShown)
        d.note("grade: " + std::to_string(flagged - kShown) +
               " more flagged questions; --items FILE lists them all");
}

// A name as it is sorted: ASCII letters in one case, every other byte as it is.
std::string sortKey(std::string_view name) {
    return asciiLowered(name);
}

// The class as the report lists it, in the order of --sort (ties in the order of the input).
ReportClass reportClass(const Roster& roster, const Grades& grades, const GradeOptions& o,
                        std::int64_t date) {
    // Names and versions stay in roster order; only `order`, a list of row indices, is sorted.
    // Whoever lists the class must go through `order` to reach a student's name, version or score.
    ReportClass c;
    c.subject = printable(o.subject);
    c.date = calendarDate(date);
    const int n = static_cast<int>(roster.rows.size());
    std::vector<std::string> keys;
    for (int s = 0; s < n; ++s) {
        c.names.push_back(printable(roster.name(static_cast<std::size_t>(s))));
        c.versions.push_back(roster.rows[static_cast<std::size_t>(s)].version);
        c.order.push_back(s);
        if (o.sort == "name") keys.push_back(sortKey(c.names.back()));
    }
    if (o.sort == "name") {
        // `keys` is indexed by roster row and is filled only for this sort. The stable sort keeps
        // students with equal keys in the order of the input.
        std::stable_sort(c.order.begin(), c.order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
        c.orderName = "by name";
    } else if (o.sort == "score") {
        // Scores of 5, 8 and 8 in rows 0, 1 and 2 give the order 1, 2, 0: highest first, with the
        // tie left as it was read.
        std::stable_sort(c.order.begin(), c.order.end(),
                         [&](int a, int b) { return grades.right[a] > grades.right[b]; });
        c.orderName = "by score, highest first";
    } else {
        c.orderName = "in the order of the input";
    }
    return c;
}

int runGrade(CommandContext& context, const GradeOptions& o) {
    Diagnostics d(context.err);
    PdfInfo pdfInfo;
    // Settled before any file is read, so that a bad PDF setting ends the run at once as a usage
    // error. Without a report the settings are not looked at.
    if (!o.report.empty() &&
        !pdfSettings(context, d, o.subject.empty() ? "MARVENT grade report" : o.subject + ", grade report",
                     pdfInfo))
        return exitCode(ExitStatus::Usage);
    // The question file and the keys join the responses here, so that the output paths are checked
    // against everything the run reads.
    std::vector<std::string> inputs = o.inputs;
    inputs.push_back(o.file);
    inputs.push_back(o.keys);
    ExitStatus status = checkOutputs(context, d, {o.report, o.items}, inputs);
    if (status != ExitStatus::Done) return exitCode(status);
    const std::optional<Quiz> questions =
        readQuestions(context, d, o.file, status, "no questions to grade against");
    if (!questions) return exitCode(status);
    const Quiz& quiz = *questions;

    VersionKeys keys;
    ResponseRules rules;
    // The question file sets how many positions a response may answer, so it has to be read before
    // the inputs.
    rules.positions = static_cast<int>(quiz.questions.size());
    rules.acceptFlags = o.acceptFlags;
    if (!o.keys.empty()) {
        std::optional<VersionKeys> read = readKeysFile(context, d, o.keys, quiz, status);
        if (!read) return exitCode(status);
        keys = std::move(*read);
        // The response reader is told which versions have a key. Without --keys this set and
        // keysGiven keep their defaults.
        for (const auto& [version, key] : keys) rules.versions.insert(version);
        rules.keysGiven = true;
    }

    Roster roster;
    Grader grader(quiz, keys);
    // Called back by readResponses with a row's answers. reportClass reads grades.right by roster
    // row, so rows must reach the roster and the grader in the same order and number.
    const AnswerSink sink = [&](int version, const std::uint8_t* answers) { grader.add(version, answers); };
    bool stdinRead = false;
    std::int64_t answered = 0;  // when the latest of the inputs last changed
    for (const std::string& input : o.inputs) {
        // std::exchange returns the old value, so the first "-" passes and sets the mark, and a
        // second one is an error. The loop goes on so that faults in the other inputs are still
        // listed.
        if (input == "-" && std::exchange(stdinRead, true)) {
            d.error("standard input ('-') given twice");
            continue;
        }
        std::string content;
        // An input that cannot be read ends the run at once, unlike faults within its rows, which
        // are collected.
        if ((status = readInput(context, d, input, content, answered)) != ExitStatus::Done)
            return exitCode(status);
        std::vector<CsvFault> faults;
        readResponses(content, rules, roster, sink, faults);
        tell(d, input, faults);
    }
    // Tested after the loop, so one run lists the faults of all the inputs that were read.
    if (d.errors() > 0) return exitCode(ExitStatus::InputFault);
    if (roster.rows.empty()) {
        d.error("no answers to grade: the inputs hold no rows below their headers");
        return exitCode(ExitStatus::InputFault);
    }

    // The grader is finished once all rows have been added; the report, the items and the scores
    // all draw on this one result.
    const Grades grades = grader.finish();
    const ItemAnalysis analysis = analyseItems(quiz, grades);
    if (!o.report.empty()) {
        std::string pdf, reason;
        // The date from the PDF settings wins, and it is tested for presence, so a date of 0 still
        // counts. Next comes the latest change of the input files. That is 0 when all answers came
        // from standard input, and the current time is then used.
        const std::int64_t date = pdfInfo.date ? *pdfInfo.date
                                  : answered   ? answered
                                               : static_cast<std::int64_t>(std::time(nullptr));
        if (!gradeReportPdf(analysis, grades, reportClass(roster, grades, o, date), pdfInfo, pdf, reason)) {
            d.error(o.report + ": " + reason);
            return exitCode(ExitStatus::FileUnusable);
        }
        if ((status = writeOutputFile(context, d, o.report, pdf)) != ExitStatus::Done)
            return exitCode(status);
    }
    // The files are written before the scores, so a failed write returns with nothing on standard
    // output. The report, if asked for, is already written by this point.
    if (!o.items.empty() &&
        (status = writeOutputFile(context, d, o.items, itemsCsv(analysis))) != ExitStatus::Done)
        return exitCode(status);
    writeScoresCsv(context.out, roster, grades);
    summarise(d, analysis);
    return exitCode(ExitStatus::Done);
}

}  // namespace

CommandEntry gradeCommand() {
    return {
        "grade", "grade a class's answers and see how each question worked", [](CLI::App& app) {
            // Shared with the returned closure, because the parser writes into these fields after
            // this setup function has returned.
            auto o = std::make_shared<GradeOptions>();
            app.add_option("RESPONSES.CSV", o->inputs,
                           "the answers: RESULTS.CSV of take, or a sheet ('-': stdin)")
                ->required();
            addQuestionFileOption(app, o->file);
            app.add_option("--keys", o->keys, "KEYS.CSV of the versions command, for versions other than 0");
            app.add_option("--items", o->items, "write the item analysis to this CSV file");
            app.add_option("-o,--output", o->report, "write a report of a few pages to this PDF file");
            app.add_option("--subject", o->subject, "the subject the report names on every page");
            // reportClass treats whatever is neither "name" nor "score" as the input's order, so a
            // new word here needs a branch there.
            app.add_option("--sort", o->sort, "the report's class list: input (the default), name or score")
                ->check(CLI::IsMember({"input", "name", "score"}));
            app.add_flag("--accept-flags", o->acceptFlags,
                         "grade scanned rows with unsettled flags, MULTI and DOUBT as wrong");
            app.footer(kGradeHelp);
            return [o](CommandContext& context) { return runGrade(context, *o); };
        }};
}

}  // namespace marvent
