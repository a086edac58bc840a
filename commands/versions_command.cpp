#include "commands/versions_command.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "commands/fold_option.h"
#include "commands/output_directory.h"
#include "commands/output_file.h"
#include "commands/output_writer.h"
#include "commands/pdf_settings.h"
#include "commands/print_command.h"
#include "commands/question_file.h"
#include "commands/subject_option.h"
#include "formats/input_text.h"
#include "formats/version_keys.h"
#include "pdf/pdf_helper.h"
#include "quiz/page_layout.h"
#include "quiz/random_source.h"
#include "quiz/versions.h"

namespace marvent {

namespace {

struct VersionsOptions {
    int count = 0;
    std::string file = kDefaultQuizFile;
    std::string seed;
    bool shuffleChoices = false;
    std::string subject;
    std::string fold;  // --fold: empty, "true" or "letters"
    std::string outputDir;
    bool pdf = false;
};

// The whole text must be a number that fits 64 bits. "12x" stops before the end and is refused,
// and so are "-1", as from_chars takes no minus sign for an unsigned value, and
// 18446744073709551616, which is one too large.
std::optional<std::uint64_t> parseSeed(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    if (text.empty() || fault != std::errc() || at != end) return std::nullopt;
    return value;
}

// A value of 0 from systemEntropy is taken as no entropy, so the clock is used instead.
std::uint64_t drawnSeed() {
    const std::uint64_t entropy = systemEntropy();
    if (entropy != 0) return entropy;
    // No entropy source: the clock, to the nanosecond, still differs from run to run.
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// ("KEY", 7, "PDF") gives "KEY-07.PDF". Writing and removing both take their names from here, so a
// change of the pattern would leave the files of earlier sets behind.
std::string versionFile(const char* kind, int version, const char* extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%s-%02d.%s", kind, version, extension);
    return name;
}

// A version's test and key as the bytes of their files: text as marvent print writes it, or PDFs, written
// by one helper (their pages compressed in parallel) and handed to the writer in the order they were sent.
class VersionFiles {
  public:
    VersionFiles(bool pdf, PdfInfo info) : pdf_(pdf), info_(std::move(info)) {}
    const char* extension() const { return pdf_ ? "PDF" : "TXT"; }

    // Starts the helper of the set's PDFs with `threads` threads (0: all the cores but two); false, and the
    // reason, when PDFs cannot be made.
    bool start(int threads, std::string& reason) {
        if (pdf_) set_ = PdfSet::create(info_.paper, threads, reason);
        return !pdf_ || set_;
    }

    // Makes the file `name` of version `version`, and hands to `writer` every file made that at most
    // `waiting` PDFs are still to come; false, with the name of the file that failed and the reason, when a
    // PDF cannot be made, or when the writer has failed.
    bool make(const std::vector<PrintedPage>& pages, bool key, int version, const std::string& name,
              OutputWriter& writer, std::string& failed, std::string& reason) {
        if (!pdf_)
            return writer.write(name, key ? printoutText({}, pages, PrintWhat::Key)
                                          : printoutText(pages, {}, PrintWhat::Test));
        PdfInfo info = info_;
        // The title tells the files apart in a reader's window: "ALGEBRA, KEY, VERSION 7".
        if (!info.title.empty()) info.title += ", ";
        info.title += (key ? "KEY, VERSION " : "VERSION ") + std::to_string(version);
        set_->add(info, pages);
        coming_.push_back(name);
        return handOver(kMostWaiting, writer, failed, reason);
    }

    // Hands every PDF still to come to `writer`.
    bool finish(OutputWriter& writer, std::string& failed, std::string& reason) {
        if (!handOver(0, writer, failed, reason)) return false;
        if (set_) set_->end();
        return true;
    }

  private:
    // PDFs drawn ahead of the writer: enough to keep every thread busy, few enough to keep memory small.
    static constexpr std::size_t kMostWaiting = 64;

    // Hands over the PDFs until at most `waiting` are still to come, and then those that have come already.
    bool handOver(std::size_t waiting, OutputWriter& writer, std::string& failed, std::string& reason) {
        while (coming_.size() > waiting || (!coming_.empty() && set_->ready())) {
            std::string bytes;
            if (!set_->next(bytes, reason)) {
                failed = coming_.front();
                return false;
            }
            if (!writer.write(coming_.front(), std::move(bytes))) return false;
            coming_.pop_front();
        }
        return true;
    }

    bool pdf_;
    PdfInfo info_;
    std::unique_ptr<PdfSet> set_;
    std::deque<std::string> coming_;  // the names of the PDFs sent and not yet handed over
};

// Removes the files of versions above `count` of an earlier set, text or PDF.
ExitStatus removeHigherVersions(OutputDirectory& dir, Diagnostics& diagnostics, int count) {
    // Goes on to the highest version allowed instead of stopping at the first gap, since an
    // earlier set may have been removed in part. After a run with a count of 3 it tries 04 and up,
    // four names for each number.
    for (int k = count + 1; k <= kMostVersions; ++k) {
        for (const char* kind : {"TEST", "KEY"}) {
            for (const char* extension : {"TXT", "PDF"}) {
                bool removed = false;
                const ExitStatus status = dir.remove(diagnostics, versionFile(kind, k, extension), removed);
                if (status != ExitStatus::Done) return status;
            }
        }
    }
    return ExitStatus::Done;
}

int run(CommandContext& context, const VersionsOptions& o) {
    Diagnostics diagnostics(context.err);
    ExitStatus refused = ExitStatus::Done;
    const std::optional<std::string> given = subjectOption(diagnostics, o.subject, o.fold, refused);
    if (!given) return exitCode(refused);
    const std::string& subject = *given;
    PdfInfo info;
    if (o.pdf ? !pdfSettings(context, diagnostics, o.subject, info)
              : !sourceDateSetting(context, diagnostics, info.date))
        return exitCode(ExitStatus::Usage);

    ExitStatus status = ExitStatus::Done;
    std::optional<OpenQuestionFile> q =
        openQuestionFile(context, diagnostics, o.file, LockKind::Shared, WhenMissing::Refuse, status);
    if (!q) return exitCode(status);
    const std::vector<Question>& questions = q->quiz.questions;
    if (questions.empty()) {
        diagnostics.error(InputLocation{o.file}, "holds no questions");
        return exitCode(ExitStatus::InputFault);
    }
    // Without SOURCE_DATE_EPOCH the files are dated by the question file, so that they too come out the same.
    FileAttributes quizFile;
    if (!info.date && q->file->attributes(quizFile) == 0) info.date = quizFile.modified;
    const std::string date = calendarDate(info.date.value_or(0));
    VersionFiles files(o.pdf, info);

    std::uint64_t seed = 0;
    if (!o.seed.empty()) {
        seed = *parseSeed(o.seed);
    } else {
        seed = drawnSeed();
        const std::string n = std::to_string(seed);
        diagnostics.note("seed " + n + ": run again with --seed " + n + " to make the same versions");
    }
    VersionDrawer drawer(questions, seed, o.shuffleChoices);
    for (std::size_t i = 0; i < drawer.plans().size(); ++i) {
        const std::string why = keptReason(drawer.plans()[i]);
        if (!why.empty())
            diagnostics.warning(InputLocation{o.file}, "question " + std::to_string(i + 1) + ": " + why);
    }

    OutputDirectory dir(context, o.outputDir);
    if ((status = dir.open(diagnostics)) != ExitStatus::Done) return exitCode(status);
    // The whole set is written under the folder's lock, so that two runs never mix their files.
    std::unique_ptr<File> held;
    if ((status = dir.lock(diagnostics, held)) != ExitStatus::Done) return exitCode(status);
    std::vector<std::string> outputs = {dir.path("KEYS.CSV")};
    for (int k = 1; k <= kMostVersions; ++k)
        for (const char* kind : {"TEST", "KEY"})
            for (const char* extension : {"TXT", "PDF"})
                outputs.push_back(dir.path(versionFile(kind, k, extension)));
    if ((status = checkOutputs(context, diagnostics, outputs, {o.file})) != ExitStatus::Done)
        return exitCode(status);
    // Without KEYS.CSV a set is known to be incomplete: the old one goes before any file of the new set.
    bool removed = false;
    if ((status = dir.remove(diagnostics, "KEYS.CSV", removed)) != ExitStatus::Done) return exitCode(status);
    if (removed && (status = dir.sync(diagnostics)) != ExitStatus::Done) return exitCode(status);

    // The versions are drawn and laid out here while the helper writes the PDFs and the writer puts the
    // last ones on the disk; until it has finished, only it tells of faults.
    std::string keys = versionKeysHeading();
    std::string failed, reason;
    if (!files.start(pdfThreadsSetting(context.environment("MARVENT_PDF_THREADS")), reason)) {
        diagnostics.error(dir.path(versionFile("TEST", 1, files.extension())) + ": " + reason);
        return exitCode(ExitStatus::FileUnusable);
    }
    {
        OutputWriter writer(context, diagnostics);
        Version v;
        bool going = true;
        for (int k = 1; k <= o.count && going; ++k) {
            drawer.next(v);
            const std::string number = std::to_string(k);
            std::vector<std::string> first = answerKeyHeading({subject, k, date});
            first.insert(first.begin(), "VERSION " + number);
            going = files.make(layoutTest(v.questions, {subject, "  VERSION " + number}), false, k,
                               dir.path(versionFile("TEST", k, files.extension())), writer, failed, reason) &&
                    files.make(layoutKey(v.questions, first), true, k,
                               dir.path(versionFile("KEY", k, files.extension())), writer, failed, reason);
            keys += versionKeyRows(v);
        }
        if (going) (void)files.finish(writer, failed, reason);
        if ((status = writer.finish()) != ExitStatus::Done) return exitCode(status);
    }
    if (!failed.empty()) {
        diagnostics.error(failed + ": " + reason);
        return exitCode(ExitStatus::FileUnusable);
    }
    // An earlier, larger set leaves no version behind that KEYS.CSV does not describe.
    if ((status = removeHigherVersions(dir, diagnostics, o.count)) != ExitStatus::Done ||
        (status = dir.sync(diagnostics)) != ExitStatus::Done ||
        (status = writeOutputFile(context, diagnostics, dir.path("KEYS.CSV"), keys)) != ExitStatus::Done ||
        (status = dir.sync(diagnostics)) != ExitStatus::Done)
        return exitCode(status);
    return exitCode(ExitStatus::Done);
}

}  // namespace

CommandEntry versionsCommand() {
    return {"versions", "differently ordered versions of the test, each with its key", [](CLI::App& app) {
                auto o = std::make_shared<VersionsOptions>();
                app.get_formatter()->column_width(22);
                app.add_option("COUNT", o->count, "how many versions, 1 to 99")
                    ->required()
                    ->check(CLI::Range(1, kMostVersions))
                    ->option_text(" ");
                addQuestionFileOption(app, o->file)->option_text("PATH");
                app.add_option("--seed", o->seed, "the seed of the draw, 0 to 2^64-1 (default: one is drawn)")
                    ->option_text("N")
                    ->check(CLI::Validator(
                        [](std::string& text) {
                            return parseSeed(text) ? std::string()
                                                   : "a whole number from 0 to 18446744073709551615";
                        },
                        "", "seed"));
                app.add_flag("--shuffle-choices", o->shuffleChoices,
                             "put each question's choices in a new order too");
                app.add_option("--subject", o->subject,
                               "the subject in every page heading (up to 255 characters)")
                    ->option_text("TEXT");
                addFoldOption(app, o->fold);
                app.add_option("--output-dir", o->outputDir,
                               "where the files go (default: the current directory)")
                    ->option_text("DIR");
                app.add_flag("--pdf", o->pdf, "TEST-kk.PDF and KEY-kk.PDF in place of the .TXT files");
                app.footer(
                    "For each version k: TEST-kk.TXT and KEY-kk.TXT (kk two digits) in DIR, created\n"
                    "when missing, laid out as marvent print lays out the test and the key, with\n"
                    "VERSION k in every heading (the key headed ANSWER KEY, the subject, VERSION k\n"
                    "and the date, as print heads a key file); then KEYS.CSV:\n"
                    "version,position,question,master,answer,choices, one row per question per\n"
                    "version (choices: the file's letters in the version's order, as CADB, with\n"
                    "--shuffle-choices). \"All of the above\" and \"none of the above\" keep their\n"
                    "place; a question whose choices name other letters or are not recognised keeps\n"
                    "its lines and is listed. The same file, options and seed make the same bytes;\n"
                    "without --seed the seed drawn is shown. Files of an earlier set with higher\n"
                    "numbers are removed. The question file is only read.");
                return [o](CommandContext& context) { return run(context, *o); };
            }};
}

}  // namespace marvent
