/*
 * Reads a question file under a lock, checks its records and writes the findings as text or as one
 * JSON object. With --repair, a plan is made from the same records; when it changes something, the
 * old bytes go to a backup, the planned bytes replace the file, and the planned bytes are checked
 * in turn. The report points at whichever check describes the file as it now stands, and the exit
 * status comes from the errors in that check. A failed read, backup or replacement returns before
 * a report is written, so standard output then stays empty.
 */
#include "commands/check.h"

#include <cerrno>
#include <memory>
#include <optional>

#include "commands/backup_file.h"
#include "commands/check_report.h"
#include "commands/diagnostics.h"
#include "quiz/file_findings.h"
#include "quiz/file_repair.h"
#include "quiz/quiz_codec.h"

namespace marvent {

namespace {

constexpr const char* kSummary = "say what is wrong with a question file; mend it with --repair";

// Shown below the options by --help. The exit statuses are only text here: a change to what
// runCheck returns has to be made in this list too.
constexpr const char* kFooter = R"(Findings, one line each on standard output, then a summary:
  length         error    the file's length is not a multiple of 640 (a partial record at the end)
  end-record     error    the header's end record is below 2, beyond the file or not an end record
  hidden         error    a record in the list whose line 1 begins with "0": the printed test and the
                          browse stop there (line 1 "0" alone: a stray end record)
  answer         error    the answer is not one of A to E
  blank-choice   error    the answer names a choice that the question lacks, or a blank one
  empty          warning  all eight lines blank
  duplicate      warning  the same text as an earlier question, ignoring case and spacing
  master         warning  a master number repeated, below 1 or above 32,765
  control-bytes  warning  text bytes below 32 or 127, which print as symbols
  print-limit    warning  more than 200 questions, the most the menu's printed test covers
  beyond-end     info     records behind the end record, which no action reads
  grade          info     a grade record is present (student, count, value)
  readable       info     every user can read the file: students at this machine could read the answers

--json writes {"file", "questions", "findings": [{"code", "severity", "record", "question", "message"}]},
with record and question null for a finding about the whole file; after --repair also
"repair": {"backup", "steps": [...]}.

--repair first copies the whole file to QUIZ.DAT.bak (QUIZ.DAT.bak.1, .bak.2, ... when that exists: a
backup is never overwritten), then writes the repaired file whole. It removes stray end records from the
list, gives a hidden question's line 1 a leading blank, writes the end record where the list really ends
and names it in the header, completes a partial last question as a new question would be (what was
read kept, the rest blank, its own number as master number; it says which lines were lost) and drops a
partial record behind the end. It never drops a question's text, changes an answer or renumbers master
numbers: answer
and blank-choice errors stay for the teacher to mend (and a hidden question whose line 1 is full, which a
leading blank would cut). It lists what it did, in the record numbers of the old file, then the findings
of the repaired one. An interruption at any moment leaves the old file or the repaired one.

Exit status: 0 no errors (warnings and info allowed; also after a repair that left none), 1 errors found
or no such file, 2 usage, 3 the file could not be used (in use, no permission, an I/O error), 4 errors
left after --repair.
)";

// The question file read whole under `lock`, as its bytes only: a check needs no decoded questions.
std::optional<OpenQuestionFile> readWhole(CommandContext& context, Diagnostics& diagnostics,
                                          const std::string& path, LockKind lock, ExitStatus& status) {
    // Both names are kept: path, as the user typed it, goes into the messages, and realPath is
    // what resolve fills in.
    OpenQuestionFile f;
    f.path = path;
    int e = context.files.resolve(path, f.realPath);
    // Mapped to be checked; read to be repaired, as the backup and the repair keep its bytes.
    if (e == 0) e = readQuestionBytes(context.files, f, lock, LockWait::Refuse, lock == LockKind::Shared);
    // One test covers both steps, since the read is skipped when resolve fails. The caller gets
    // nullopt together with the exit status that fits the errno.
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        status = fileFailureStatus(e);
        return std::nullopt;
    }
    status = ExitStatus::Done;
    return f;
}

// Keeps the old file as a backup, then puts the repaired bytes in its place.
ExitStatus carryOut(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                    OpenQuestionFile& read, const RepairPlan& plan, std::string& backup) {
    // Takes the file handle out of read, so the caller must not use read.file after this call. The
    // quiz is decoded here because readWhole leaves that out.
    OpenQuestionFile q{path, read.realPath, std::move(read.file), read.bytes, {}, decodeQuiz(read.bytes)};
    FileAttributes attributes;
    // The attributes and a free name are settled before anything is written, so a failure up to
    // here leaves no new file behind.
    int e = q.file->attributes(attributes);
    if (e == 0) e = freeBackupName(context.files, q.path, backup);
    if (e != 0) {
        diagnostics.error(e == EEXIST ? q.path + ": no backup name is free (" + q.path + ".bak to " + backup +
                                            " are all taken)"
                                      : fileFailure(q.path, e));
        diagnostics.note(q.path + " is unchanged");
        return ExitStatus::FileUnusable;
    }
    // The backup has to be complete before the replacement starts. In the other order a failure
    // between the two steps could leave the old bytes nowhere.
    ExitStatus status = writeBackup(context, diagnostics, backup, q.bytes, attributes);
    if (status != ExitStatus::Done) {
        diagnostics.note(q.path + " is unchanged");
        return status;
    }
    status = replaceQuestionFile(context, diagnostics, q, plan.bytes);
    if (status != ExitStatus::Done)
        diagnostics.note(q.path + " is unchanged; the backup " + backup + " is kept");
    return status;
}

}  // namespace

int runCheck(CommandContext& context, const CheckOptions& options) {
    Diagnostics diagnostics(context.err);
    ExitStatus status = ExitStatus::Done;
    // A repair asks for the exclusive lock at the first read, so the bytes that are checked,
    // planned from and backed up come from one read under one lock.
    std::optional<OpenQuestionFile> read = readWhole(
        context, diagnostics, options.file, options.repair ? LockKind::Exclusive : LockKind::Shared, status);
    if (!read) return exitCode(status);

    // These records serve the check and the plan alike, which is why the repair steps carry the
    // record numbers of the old file.
    const FileRecords records = classifyRecords(read->view());
    FileCheck found = checkFile(records);
    FileAttributes attributes;
    // Tests the read bit for others: mode 0644 & 04 gives 4, so the finding is made, while 0640 &
    // 04 gives 0. It must be worked out before carryOut, which moves the file handle away. When
    // the attributes cannot be had, the finding is left out.
    const bool readable = read->file->attributes(attributes) == 0 && (attributes.mode & 04) != 0;
    // Puts the finding in front of the others. The two zeros are its record and question, as it
    // concerns the whole file.
    const auto tellReadable = [readable](FileCheck& check) {
        if (readable)
            check.findings.insert(
                check.findings.begin(),
                Finding{finding::kReadable, Severity::Info, 0, 0,
                        "every user can read the file: students at this machine could read the "
                        "answers (chmod o-r, or keep it in a folder of your own)"});
    };
    tellReadable(found);
    CheckReport report{options.file, &found, nullptr, ""};
    // Declared outside the if because the report holds plain pointers to plan and after, and both
    // must live until the report is written.
    RepairPlan plan;
    FileCheck after;
    if (options.repair) {
        plan = planRepair(records);
        // An empty plan writes no file and no backup. The report then keeps the first check and
        // still gets the plan, so it can tell that a repair was asked for.
        if (plan.changed) {
            status = carryOut(context, diagnostics, options.file, *read, plan, report.backup);
            if (status != ExitStatus::Done) return exitCode(status);
            // Checks the planned bytes in memory; the new file is not read back.
            after = checkFile(plan.bytes);
            tellReadable(after);
            report.check = &after;
        }
        report.repair = &plan;
    }
    context.out << (options.json ? checkReportJson(report) : checkReportText(report));
    // Warnings and info do not count here: three warnings and no error end as Done. One remaining
    // error gives InputFault, or ErrorsLeft when --repair was given.
    if (report.check->count(Severity::Error) == 0) return exitCode(ExitStatus::Done);
    return exitCode(options.repair ? ExitStatus::ErrorsLeft : ExitStatus::InputFault);
}

CommandEntry checkCommand() {
    return {"check", kSummary, [](CLI::App& app) {
                // Shared with the returned function, because the parser writes into these options
                // after this lambda has returned and the command reads them later still.
                auto options = std::make_shared<CheckOptions>();
                addQuestionFileOption(app, options->file)->type_name("PATH");
                app.add_flag("--json", options->json, "write the findings as one JSON object");
                app.add_flag("--repair", options->repair,
                             "mend what can be mended, after a backup of the whole file");
                app.footer(kFooter);
                return [options](CommandContext& context) { return runCheck(context, *options); };
            }};
}

}  // namespace marvent
