#include "commands/take_command.h"

#include <ctime>
#include <memory>
#include <sstream>

#include "codepage/file_text.h"
#include "commands/console_host.h"
#include "commands/question_file.h"
#include "commands/record_sitting.h"
#include "commands/results_file.h"
#include "formats/csv.h"
#include "take/sitting.h"

namespace marvent {

namespace {

struct TakeOptions {
    std::string file = kDefaultQuizFile;
    std::string results;
    bool record = false;
    bool replace = false;
    bool showScore = false;
};

int rightAnswers(const Quiz& quiz, const std::string& answers) {
    int right = 0;
    for (std::size_t i = 0; i < answers.size(); ++i)
        right += answers[i] != ' ' && quiz.questions[i].answer == std::string(1, answers[i]);
    return right;
}

std::string resultRow(const Sitting& s, int right) {
    std::vector<std::string> fields = {isoTime(std::time(nullptr)), fileTextToUtf8(s.name), "0",
                                       std::to_string(right), std::to_string(s.questions())};
    for (char a : s.answers) fields.push_back(a == ' ' ? "" : std::string(1, a));
    return csvRow(fields);
}

// What a diagnostics stream received after `mark`, without "marvent: " and the line end: for the screen.
std::string messageSince(const std::ostringstream& log, std::size_t mark) {
    std::string m = log.str().substr(mark);
    if (m.starts_with("marvent: ")) m.erase(0, 9);
    while (!m.empty() && m.back() == '\n') m.pop_back();
    return m;
}

int runTake(CommandContext& context, const TakeOptions& o) {
    Diagnostics diagnostics(context.err);
    ExitStatus status = ExitStatus::Done;
    auto q = openQuestionFile(context, diagnostics, o.file, LockKind::Shared, WhenMissing::Refuse, status);
    if (!q) return exitCode(status);
    q->file.reset();  // no lock is held while the student works
    const Quiz& quiz = q->quiz;
    if (quiz.questions.empty()) {
        diagnostics.error(o.file + ": no questions to take");
        return exitCode(ExitStatus::InputFault);
    }
    if (o.record && quiz.header.hasGradeRecord() && !o.replace) {
        diagnostics.error(gradeRecordPresent(o.file, quiz.header));
        return exitCode(ExitStatus::InputFault);
    }
    const std::string results = o.results.empty() ? resultsBeside(o.file) : o.results;
    const int questions = static_cast<int>(quiz.questions.size());
    status = checkResultsFile(context, diagnostics, results, questions);
    if (status != ExitStatus::Done) return exitCode(status);
    if (!context.console) {
        diagnostics.error("take: needs a terminal on standard input and output");
        return exitCode(ExitStatus::Usage);
    }

    // What goes wrong while the screens are up is told once the terminal is restored.
    std::ostringstream log;
    Diagnostics later(log);
    bool handedIn = false;
    std::string row, rowAnswers;
    const HandIn handIn = [&](const Sitting& s) {
        HandInOutcome out;
        out.right = rightAnswers(quiz, s.answers);
        // Made once for these answers: a second attempt after a failed one is known by its equal row.
        if (row.empty() || rowAnswers != s.answers) row = resultRow(s, out.right), rowAnswers = s.answers;
        std::size_t mark = log.str().size();
        if (appendResult(context, later, results, questions, row) != ExitStatus::Done) {
            out.problem = messageSince(log, mark);
            return out;
        }
        out.handedIn = handedIn = true;
        if (o.record) {
            mark = log.str().size();
            const ExitStatus recorded = recordSitting(
                context, later, o.file, SittingRecord{quiz, s.name, s.answers, out.right, o.replace});
            if (recorded != ExitStatus::Done) {
                out.problem = "NOT RECORDED IN THE QUESTION FILE: " + messageSince(log, mark);
                out.status = exitCode(recorded);
            }
        }
        return out;
    };
    Sitting sitting(quiz);
    const int ended = context.console->run(
        [&](Console& c) { return runSitting(c, sitting, SittingOptions{o.showScore}, handIn); },
        leaveOnTerminate, leaveOnHangup);
    context.err << log.str();
    if (!handedIn && ended != exitCode(ExitStatus::Usage)) diagnostics.note("take: nothing was handed in");
    return ended;
}

}  // namespace

CommandSpec takeCommand() {
    return {"take", "a student takes the test at the keyboard; the answers go to RESULTS.CSV",
            [](CLI::App& app) {
                auto o = std::make_shared<TakeOptions>();
                app.add_option("-f,--file", o->file, "the question file (default QUIZ.DAT)");
                app.add_option("--results", o->results,
                               "the results file (default RESULTS.CSV beside the question file)");
                CLI::Option* record = app.add_flag(
                    "--record", o->record, "also write the sitting into the question file's grade record");
                app.add_flag("--replace", o->replace, "with --record: replace a grade record already there")
                    ->needs(record);
                app.add_flag("--show-score", o->showScore,
                             "show the score (\"12 OF 20 RIGHT\") after the hand-in");
                return [o](CommandContext& context) { return runTake(context, *o); };
            }};
}

}  // namespace marvent
