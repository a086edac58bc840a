/*
 * Runs a test at the terminal and stores the answers. The action of takeCommand sends a --sitting
 * run to takeFromSitting and the others to runTake. There the question file, the keys and the
 * results file are checked before the screens appear, so a student doesn't work through a test
 * that could not be handed in. The screens call back into handIn, which marks the answers, appends
 * the results row and, with --record, updates the question file. Messages raised meanwhile collect
 * in a log that is printed once the console run has ended.
 */
#include "commands/take_command.h"

#include <unistd.h>

#include <ctime>
#include <iterator>
#include <memory>
#include <sstream>

#include "codepage/file_text.h"
#include "commands/console_host.h"
#include "commands/keys_file.h"
#include "commands/output_file.h"
#include "commands/question_file.h"
#include "commands/record_sitting.h"
#include "commands/results_file.h"
#include "commands/take_sitting.h"
#include "formats/csv.h"
#include "grading/keyed_version.h"
#include "quiz/random_source.h"
#include "take/sitting.h"

namespace marvent {

namespace {

// Filled by the parse. runTake reads everything but `sitting`, which goes to takeFromSitting
// instead.
struct TakeOptions {
    std::string file = kDefaultQuizFile;
    std::string results;
    bool record = false;
    bool replace = false;
    bool showScore = false;
    std::string keys;
    // Empty means version 0. The parse lets through only "random" or one or two digits.
    std::string testVersion;  // a number, or "random"
    SittingTakeOptions sitting;
};

// The limit of 25 characters for a name is repeated in the note that handIn gives when a name was
// cut.
constexpr const char* kTakeHelp =
    "A student types a name (up to 25 characters) and answers one question per screen: a letter A to E\n"
    "(either case) answers it and moves on; Left and Right (or PgUp and PgDn) move between the questions,\n"
    "Del or the space bar takes an answer back, Home goes to the first question and End to the overview.\n"
    "After the last question the overview shows every answer, the unanswered ones marked; a question\n"
    "number and Enter goes back to it, N to the first unanswered one, and Y hands the test in. F10 leaves\n"
    "at once, at any moment before the hand-in, and nothing is handed in.\n"
    "\n"
    "The questions are read at the start under a shared lock; no lock is held while the student works.\n"
    "The hand-in appends one line to the results file (created with its header \"finished,student,version,\n"
    "right,questions,1,2,...\"): the time (ISO 8601), the name, the version, the right answers, the\n"
    "questions and each answer (blank for none), written whole under the file's exclusive lock and synced,\n"
    "so that many students may sit the same test from one shared file at once. A results file whose\n"
    "header is another test's is refused before the sitting begins.\n"
    "\n"
    "--keys KEYS.CSV --test-version N sits version N of the versions command: its questions in its order,\n"
    "its choices in their order, on the same screens, and the results line gives the version, so that\n"
    "grade --keys marks it; --test-version random draws one of the versions for the sitting. Version 0 is\n"
    "the file's own order. Keys that do not fit the question file are refused before the sitting.\n"
    "\n"
    "--record also writes the sitting into the question file's grade record (each question's student\n"
    "answer, in the file's order and letters, the name, the grade count = the questions, the grade value\n"
    "= the right answers) in one commit, as the browse shows it; refused when a grade record is there\n"
    "already (unless --replace) or the questions changed since the sitting began. The results line is\n"
    "written either way.\n"
    "\n"
    "--sitting DIR sits the test from a sitting folder and reads nothing else: no question file, no key.\n"
    "--test-version N sits its version N, random draws one of its versions for each sitting. The hand-in\n"
    "is one new file of DIR/answers, created so that no other file can stand for it (O_CREAT | O_EXCL,\n"
    "mode 0640), written whole and synced: the name, the version, the answers, the finish time and the\n"
    "sitting's digest; no shared file is written. With a time limit the time left is shown from the\n"
    "moment the name is entered, a line says so at five and at one minute left (where the limit is\n"
    "longer), and at the end the answers so far are handed in and the student is told. --kiosk: F10,\n"
    "Ctrl+C, SIGINT, SIGQUIT and SIGTSTP do not leave; after a hand-in or an F10 the next student's name\n"
    "screen comes; F10 at the name screen asks for the teacher's code, and only that code ends the\n"
    "program (after three wrong codes the code screen waits 30 seconds). SIGTERM and SIGHUP still end\n"
    "it. A terminal window's own close button is outside the program: make the kiosk the account's\n"
    "login program. A sitting of a question file says once that the sitting folder is the way for a\n"
    "room of students.\n"
    "\n"
    "Exit status: 0 handed in; 1 nothing handed in (F10), or the question or results file is at fault\n"
    "(no questions, another test's results file, a grade record present, questions changed before the\n"
    "record was written); 2 usage, or no terminal; 3 a file could not be used; 130 Ctrl+C at the name;\n"
    "143 and 129 after SIGTERM and SIGHUP.\n";

// `answers` holds one character per question, a space for none, and must not be longer than the
// quiz. The answers "AB D" against A, C, B, D give 2: the first and last match, B is wrong and the
// space never counts. A question whose stored answer is not exactly one letter can't be right.
int rightAnswers(const Quiz& quiz, const std::string& answers) {
    int right = 0;
    for (std::size_t i = 0; i < answers.size(); ++i)
        right += answers[i] != ' ' && quiz.questions[i].answer == std::string(1, answers[i]);
    return right;
}

// The fields must keep the order of the header: finished, student, version, right, questions, then
// one per question. Answers "A C" end the row with A, an empty field and C, so later answers stay
// in their columns. The time is that of the call, so two calls for the same answers can give
// different rows.
std::string resultRow(const Sitting& s, int version, int right) {
    std::vector<std::string> fields = {isoTime(std::time(nullptr)), spreadsheetSafe(s.name),
                                       std::to_string(version), std::to_string(right),
                                       std::to_string(s.questions())};
    for (char a : s.answers) fields.push_back(a == ' ' ? "" : std::string(1, a));
    return csvRow(fields);
}

// One of the versions of `keys`, each as likely as another, drawn afresh for every sitting.
int drawVersion(const VersionKeys& keys) {
    // An entropy of 0 is taken as none available. Time and process id then stand in, so that two
    // programs started on one machine in the same second still get different seeds.
    std::uint64_t entropy = systemEntropy();
    if (entropy == 0)
        entropy = static_cast<std::uint64_t>(std::time(nullptr)) ^ static_cast<std::uint64_t>(getpid());
    RandomSource random(entropy);
    // `keys` must not be empty, or there would be no entry to point at; runTake refuses that case
    // first. What is returned is the entry's version number, not its place in the list.
    auto at = keys.begin();
    std::advance(at, static_cast<long>(random.below(keys.size())));
    return at->first;
}

// What a diagnostics stream received after `mark`, without "marvent: " and the line end: for the screen.
std::string messageSince(const std::ostringstream& log, std::size_t mark) {
    // `mark` is the log's length before the step. The 9 characters removed are "marvent: ", so
    // "marvent: disk full\n" is shown as "disk full". Only a prefix at the very start is taken
    // off.
    std::string m = log.str().substr(mark);
    if (m.starts_with("marvent: ")) m.erase(0, 9);
    while (!m.empty() && m.back() == '\n') m.pop_back();
    return m;
}

// Returns the exit status of the console run, or that of the first check that failed.
int runTake(CommandContext& context, const TakeOptions& o) {
    Diagnostics diagnostics(context.err);
    ExitStatus status = ExitStatus::Done;
    // No lock is held while the student works.
    const std::optional<Quiz> taken =
        readQuestions(context, diagnostics, o.file, status, "no questions to take");
    if (!taken) return exitCode(status);
    const Quiz& quiz = *taken;
    // Checked before the sitting, so the student doesn't finish a test only to have its record
    // refused.
    if (o.record && quiz.header.hasGradeRecord() && !o.replace) {
        diagnostics.error(gradeRecordPresent(o.file, quiz.header));
        return exitCode(ExitStatus::InputFault);
    }
    VersionKeys keys;
    if (!o.keys.empty()) {
        std::optional<VersionKeys> read = readKeysFile(context, diagnostics, o.keys, quiz, status);
        if (!read) return exitCode(status);
        keys = std::move(*read);
        // Keys can come back although errors were told about them; such keys are refused here.
        if (diagnostics.errors() > 0) return exitCode(ExitStatus::InputFault);
    }
    // Has to come before drawVersion, which needs at least one entry.
    if (o.testVersion == "random" && keys.empty()) {
        diagnostics.error(InputLocation{o.keys}, "holds no versions to draw from");
        return exitCode(ExitStatus::InputFault);
    }
    // std::stoi can neither throw nor overflow here, since the option's check admits at most two
    // digits: "07" gives 7 and 99 is the highest.
    const int version = o.testVersion == "random" ? drawVersion(keys)
                        : o.testVersion.empty()   ? 0
                                                  : std::stoi(o.testVersion);
    // `sat` is the version that is shown and marked, with its own order of questions and choices.
    // `quiz` stays in the file's order for the grade record.
    Quiz sat;
    if (!sitVersion(diagnostics, o.keys, keys, version, quiz, sat)) return exitCode(ExitStatus::InputFault);
    const std::string results = o.results.empty() ? resultsBeside(o.file) : o.results;
    const int questions = static_cast<int>(quiz.questions.size());
    if ((status = checkOutputs(context, diagnostics, {results}, {o.file, o.keys})) != ExitStatus::Done)
        return exitCode(status);
    // Tells whether this run made the results file, so that an unused one can be removed again.
    bool created = false;
    status = checkResultsFile(context, diagnostics, results, questions, created);
    if (status != ExitStatus::Done) return exitCode(status);
    // A missing terminal is found after the results file was checked, so a file created a moment
    // ago is taken away first.
    if (!context.console) {
        if (created) removeIfEmpty(context, results);
        diagnostics.error("take: needs a terminal on standard input and output");
        return exitCode(ExitStatus::Usage);
    }

    // What goes wrong while the screens are up is told once the terminal is restored.
    std::ostringstream log;
    Diagnostics later(log);
    bool handedIn = false;
    std::string row, rowAnswers;
    // May be called again after a failed attempt, which is why `row`, `rowAnswers` and `handedIn`
    // live outside it. The results row comes first and decides whether the test counts as handed
    // in; the grade record is a second step that cannot undo it.
    const HandIn handIn = [&](const Sitting& s) {
        HandInOutcome out;
        out.right = rightAnswers(sat, s.answers);
        // Made once for these answers: a second attempt after a failed one is known by its equal row.
        if (row.empty() || rowAnswers != s.answers)
            row = resultRow(s, version, out.right), rowAnswers = s.answers;
        // Taken just before the call, so messageSince picks out what this attempt told and not an
        // earlier failure.
        std::size_t mark = log.str().size();
        // On failure `handedIn` stays false and the reason goes back to the screen.
        if (appendResult(context, later, results, questions, row) != ExitStatus::Done) {
            out.problem = messageSince(log, mark);
            return out;
        }
        out.handedIn = handedIn = true;
        if (o.record) {
            mark = log.str().size();
            // The record uses the file's order and letters: version 0 has them already, while the
            // answers to another version are mapped back through its key.
            const ExitStatus recorded = recordSitting(
                context, later, o.file,
                SittingRecord{quiz, s.fileName,
                              version == 0 ? s.answers : answersInFileOrder(keys.at(version), s.answers),
                              out.right, o.replace});
            // The results row is already written, so the test stays handed in; the outcome carries
            // both the problem and the exit status of the failed record.
            if (recorded != ExitStatus::Done) {
                out.problem = "NOT RECORDED IN THE QUESTION FILE: " + messageSince(log, mark);
                out.status = exitCode(recorded);
            } else if (s.fileNameCut || fileTextToUtf8(s.fileName) != s.name) {
                // The file's text can hold less than what was typed. The student is told when the
                // stored name was cut or doesn't convert back to the same text.
                out.note = std::string("THE QUESTION FILE RECORDS YOUR NAME AS ") + s.fileName +
                           (s.fileNameCut ? " (CUT TO 25)" : "");
            }
        }
        return out;
    };
    Sitting sitting(sat);
    // Control comes back only when the screens are done. `handIn` refers to local variables by
    // reference, which is sound because they all outlive this call.
    const int ended = context.console->run(
        [&](Console& c) { return runSitting(c, sitting, SittingOptions{o.showScore}, handIn); },
        ConsoleHost::Ends{leaveOnTerminate, leaveOnHangup, leaveOnF10});
    // Printed after the run, when the terminal is no longer showing the screens.
    context.err << log.str();
    // Both conditions matter: a file that existed before is left alone, and removeIfEmpty spares a
    // new one to which another student's row was added in the meantime.
    if (!handedIn && created) removeIfEmpty(context, results);
    // A run that ended with the usage status gets no such note.
    if (!handedIn && ended != exitCode(ExitStatus::Usage)) diagnostics.note("take: nothing was handed in");
    diagnostics.note(kSittingFolderNote);
    return ended;
}

}  // namespace

CommandEntry takeCommand() {
    return {
        "take", "a student takes the test at the keyboard; answers to RESULTS.CSV", [](CLI::App& app) {
            // Shared because the parse fills the fields after this setup function has returned,
            // and the action reads them later still.
            auto o = std::make_shared<TakeOptions>();
            CLI::Option* file = addQuestionFileOption(app, o->file);
            CLI::Option* results = app.add_option(
                "--results", o->results, "the results file (default RESULTS.CSV beside the question file)");
            CLI::Option* record = app.add_flag(
                "--record", o->record, "also write the sitting into the question file's grade record");
            // needs(record) makes --replace without --record a usage error, so runTake never has
            // to handle that pair.
            CLI::Option* replace =
                app.add_flag("--replace", o->replace, "with --record: replace a grade record already there")
                    ->needs(record);
            CLI::Option* keys =
                app.add_option("--keys", o->keys, "KEYS.CSV of the versions command, for --test-version");
            app.add_option("--test-version", o->testVersion,
                           "sit this version of KEYS.CSV, or a version drawn for the sitting (random)")
                ->option_text("N|random")
                ->check(CLI::Validator(
                    [](std::string& text) {
                        // A CLI11 validator returns an empty string to accept and a message to
                        // refuse. "7", "07" and "random" pass; "100", "-1" and an empty value
                        // don't.
                        return text == "random" || (!text.empty() && text.size() <= 2 &&
                                                    text.find_first_not_of("0123456789") == std::string::npos)
                                   ? std::string()
                                   : "a version 0 to 99, or random";
                    },
                    "", "version"));
            CLI::Option* score = app.add_flag("--show-score", o->showScore,
                                              "show the score (\"12 OF 20 RIGHT\") after the hand-in");
            // The excluded options all concern a question file, its keys or its results, none of
            // which a sitting from a folder uses. --test-version is left out of the list because
            // it serves both ways.
            CLI::Option* sitting =
                app.add_option("--sitting", o->sitting.dir,
                               "sit the test from this sitting folder (marvent sitting): no key in reach")
                    ->option_text("DIR")
                    ->excludes(file, results, record, replace, keys, score);
            app.add_flag("--kiosk", o->sitting.kiosk,
                         "with --sitting: one sitting after another until the teacher's code")
                ->needs(sitting);
            app.footer(kTakeHelp);
            // `sitting` and `keys` are pointers to options that `app` owns, so the action must not
            // be run after `app` is gone.
            return [o, sitting, keys](CommandContext& context) {
                // Needs one of two options, which needs() cannot express since it demands each one
                // named; hence the check after the parse. An option tests as true when it was
                // given on the command line.
                if (!o->testVersion.empty() && !*keys && !*sitting) {
                    context.err << "marvent: take: --test-version needs --keys or --sitting\n";
                    return exitCode(ExitStatus::Usage);
                }
                if (!o->sitting.dir.empty()) {
                    // The option is bound to the outer struct only, so the version has to be
                    // copied before takeFromSitting sees it.
                    o->sitting.testVersion = o->testVersion;
                    return takeFromSitting(context, o->sitting);
                }
                return runTake(context, *o);
            };
        }};
}

}  // namespace marvent
