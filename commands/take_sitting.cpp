/*
 * Lets a student sit a test from a sitting folder and stores each hand-in as a file of its own.
 * The folder, the version, the kiosk code and the terminal are checked in turn, and a failed check
 * returns before the console runs. Two callbacks then serve the run: nextQuiz picks the version
 * and handIn saves the answers under it, both through the shared variable version. Faults met
 * during the run are collected and shown once the console has ended.
 */
#include "commands/take_sitting.h"

#include <ctime>
#include <memory>
#include <sstream>

#include "codepage/file_text.h"
#include "commands/console_host.h"
#include "commands/question_file.h"
#include "commands/results_file.h"
#include "commands/sitting_files.h"
#include "sitting/answer_file.h"
#include "sitting/digest.h"
#include "sitting/kiosk_code.h"
#include "take/kiosk.h"
#include "take/sitting.h"

namespace marvent {

namespace {

constexpr int kNameAttempts = 8;

// The hand-in as a new file of the drop folder, created so that no other file can stand for it and
// written whole and synced; a file left cut short by a failure is removed again.
int writeHandIn(CommandContext& context, const std::string& dir, const std::string& text, std::string& name) {
    // Starting from EEXIST lets the loop run a first time; afterwards only a name already taken
    // leads to another try. If all eight names are taken, EEXIST itself is returned.
    int e = EEXIST;
    std::unique_ptr<File> file;
    for (int attempt = 0; attempt < kNameAttempts && e == EEXIST; ++attempt) {
        name = inFolder(inFolder(dir, kDropFolder), randomHex(16) + ".ANS");
        e = context.files.createExclusive(name, kAnswerFileMode, file);
    }
    if (e != 0) return e;
    e = file->writeAt(0, std::span<const char>(text.data(), text.size()));
    if (e == 0) e = file->sync();
    // The file is closed even after a failed write or sync, but the error of the close counts only
    // if nothing failed before it.
    const int closed = file->close();
    if (e == 0) e = closed;
    if (e == 0) e = context.files.syncDirectory(name);
    if (e != 0) (void)context.files.remove(name);
    return e;
}

// The versions a sitting can draw from: those of the keys, or the file's own order when there are none.
int drawVersion(const SittingManifest& m) {
    if (m.versions.size() == 1) return m.versions[0];
    // Entry 0 is passed over when there are others: with four entries the index runs from 1 to 3.
    return m.versions[1 + randomBelow(static_cast<unsigned>(m.versions.size() - 1))];
}

}  // namespace

int takeFromSitting(CommandContext& context, const SittingTakeOptions& o) {
    Diagnostics diagnostics(context.err);
    ExitStatus status = ExitStatus::Done;
    const std::optional<OpenSitting> sitting = readSittingFolder(context, diagnostics, o.dir, status);
    if (!sitting) return exitCode(status);
    const SittingManifest& m = sitting->manifest;
    const bool random = o.testVersion == "random";
    // An empty testVersion means version 0. std::stoi throws on text that does not begin with a
    // number, so the option has to be checked before it gets here.
    const int fixed = random || o.testVersion.empty() ? 0 : std::stoi(o.testVersion);
    if (!random && !sitting->version(fixed)) {
        diagnostics.error(o.dir + ": the sitting has no version " + std::to_string(fixed));
        return exitCode(ExitStatus::InputFault);
    }
    if (o.kiosk && m.kioskCode.empty()) {
        diagnostics.error(o.dir +
                          ": the sitting has no teacher's code to end a kiosk with; make it with "
                          "marvent sitting --kiosk-code");
        return exitCode(ExitStatus::InputFault);
    }
    if (!context.console) {
        diagnostics.error("take: needs a terminal on standard input and output");
        return exitCode(ExitStatus::Usage);
    }

    std::ostringstream log;
    Diagnostics later(log);
    int version = fixed, handedIn = 0;
    // With "random" each call draws again, so one kiosk run can give different versions to
    // successive students. A sitting has to be handed in before the next call, since handIn
    // records whatever version holds then.
    const auto nextQuiz = [&]() -> const Quiz& {
        if (random) version = drawVersion(m);
        return *sitting->version(version);
    };
    const HandIn handIn = [&](const Sitting& s) {
        HandInOutcome out;
        const std::string text =
            answerFileText(AnswerFile{m.id, m.content, version, s.name, isoTime(std::time(nullptr)),
                                      s.answers, fileTextToUtf8(s.fileName)});
        std::string name;
        // A failed write goes back to the sitting as its problem and also into the log; handedIn
        // counts only files that were stored.
        if (const int e = writeHandIn(context, o.dir, text, name)) {
            out.problem = fileFailure(name, e);
            later.error(out.problem);
            return out;
        }
        ++handedIn;
        out.handedIn = true;
        return out;
    };
    const SittingOptions options{false, m.minutes, o.kiosk};
    ConsoleHost::Ends ends{leaveOnTerminate, leaveOnHangup, leaveOnF10, o.kiosk};
    const int ended = context.console->run(
        [&](Console& c) {
            if (!o.kiosk) {
                Sitting s(nextQuiz());
                return runSitting(c, s, options, handIn);
            }
            const Kiosk kiosk{nextQuiz,
                              [&](std::string_view code) { return kioskCodeMatches(m.kioskCode, code); }};
            return runKiosk(c, kiosk, options, handIn);
        },
        ends);
    context.err << log.str();
    // A kiosk run reports its count even when it is 0; a single sitting gets a note only when
    // nothing was stored and the run did not end with the Usage code.
    if (o.kiosk)
        diagnostics.note("take: the kiosk ended; " + std::to_string(handedIn) +
                         (handedIn == 1 ? " sitting was" : " sittings were") + " handed in");
    else if (handedIn == 0 && ended != exitCode(ExitStatus::Usage))
        diagnostics.note("take: nothing was handed in");
    return ended;
}

}  // namespace marvent
