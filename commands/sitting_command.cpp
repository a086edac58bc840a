/*
 * Makes a new sitting folder from the teacher's question file and, when given, the version keys.
 * Everything that can be refused without touching the disk comes first: the questions are read,
 * teacherVersions builds the key-free files, and askCode takes the kiosk code. Only then does run
 * create the folder, write the version files, add the drop folder and write the manifest last.
 * From the folder's creation on, a Made object holds the list of what to remove, and its
 * destructor clears it all away unless keep was reached.
 */
#include "commands/sitting_command.h"

#include <memory>

#include "commands/question_file.h"
#include "commands/sitting_files.h"
#include "sitting/digest.h"
#include "sitting/kiosk_code.h"

namespace marvent {

namespace {

// Filled by the parse and read by run; the initial values stand for options that were not given.
struct SittingOptions {
    std::string dir;
    std::string file = kDefaultQuizFile;
    std::string keys;
    // 0 means no time limit. It cannot be typed, since the option's range starts at 1.
    int minutes = 0;
    bool kioskCode = false;
    std::string kioskAccount;
};

constexpr const char* kSittingHelp =
    "Makes the folder DIR (it must not exist) that students sit the test from with marvent take --sitting\n"
    "DIR: SITTING.TXT (the manifest), VERSION-00.DAT (the questions in the file's order) and, with --keys,\n"
    "VERSION-kk.DAT for every version of KEYS.CSV (its questions and choices in their order), each a\n"
    "question file with the answers, the references and the grade record left blank, so that nothing in\n"
    "the folder tells the key; and the drop folder DIR/answers, mode 3733 (the sticky and set-group bits,\n"
    "rwx for the teacher, -wx for everyone else): a student's account adds its hand-in there but cannot\n"
    "list, read, change or remove another's. DIR and its files can be read by everyone. The manifest holds\n"
    "a random id of the sitting, a digest of the key-free questions only (which tells nothing of the key),\n"
    "the time limit, the kiosk account and the kiosk code, typed twice and kept only as a salted slow\n"
    "hash (Argon2id). Keep QUIZ.DAT and KEYS.CSV in a folder of your own (mode 0700): the sitting folder\n"
    "is all the students need.\n"
    "\n"
    "Exit status: 0 made; 1 the question file, the keys or the code are at fault, or DIR exists; 2 usage;\n"
    "3 a file could not be used (nothing is left behind).\n";

// What was made so far, removed again when a later step fails.
class Made {
  public:
    // Construct it only after the folder was created by this run: the destructor removes `dir`, so
    // an earlier object could remove a folder that was there before.
    Made(CommandContext& context, std::string dir) : context_(context), dir_(std::move(dir)) {}
    // Runs on every return from run after the folder was made. The files go first, then the drop
    // folder, then the folder itself, because a directory must be empty to be removed. Results are
    // ignored: the drop folder may not exist yet, and the first failure is the one that gets
    // reported.
    ~Made() {
        if (kept_) return;
        for (auto f = files_.rbegin(); f != files_.rend(); ++f) (void)context_.files.remove(*f);
        (void)context_.files.removeDirectory(inFolder(dir_, kDropFolder));
        (void)context_.files.removeDirectory(dir_);
    }
    // Registers a file for removal. The drop folder needs no entry, as the destructor names it
    // itself.
    void file(std::string path) { files_.push_back(std::move(path)); }
    void keep() { kept_ = true; }

  private:
    CommandContext& context_;
    std::string dir_;
    std::vector<std::string> files_;
    bool kept_ = false;
};

// Gives 0, or the error number of the first step that failed. A file that was created but not
// fully written stays on disk, so the caller has to register it with Made on failure too.
int writeNew(CommandContext& context, const std::string& path, const std::string& bytes) {
    std::unique_ptr<File> file;
    int e = context.files.createExclusive(path, 0644, file);
    if (e == 0) e = file->writeAt(0, std::span<const char>(bytes.data(), bytes.size()));
    if (e == 0) e = file->sync();
    // Closed even after a failed write or sync. An error of close counts only when nothing failed
    // before it, so it doesn't hide the first cause.
    if (file) {
        const int closed = file->close();
        if (e == 0) e = closed;
    }
    return e;
}

// Returns the salted hash to store, never the typed code, or nothing after telling why.
std::optional<std::string> askCode(CommandContext& context, Diagnostics& d) {
    const auto first = context.readSecret("the teacher's code that ends a kiosk: ");
    // The second prompt is skipped when the first gave nothing; `again` is then empty as well, so
    // the one test below covers both prompts.
    const auto again = first ? context.readSecret("the same code again: ") : std::nullopt;
    if (!again) {
        d.error("sitting: no kiosk code was typed");
        return std::nullopt;
    }
    if (*first != *again) {
        d.error("sitting: the two codes differ; nothing was made");
        return std::nullopt;
    }
    if (const std::string why = kioskCodeFault(*first); !why.empty()) {
        d.error("sitting: " + why);
        return std::nullopt;
    }
    const auto stored = hashKioskCode(*first);
    if (!stored) d.error("sitting: the memory to keep the code safely cannot be had");
    return stored;
}

// Returns the exit status. Up to the creation of the folder a plain return is enough; after it, a
// return without keep undoes everything.
int run(CommandContext& context, const SittingOptions& o) {
    Diagnostics d(context.err);
    ExitStatus status = ExitStatus::Done;
    const std::optional<Quiz> quiz = readQuestions(context, d, o.file, status, "holds no questions");
    if (!quiz) return exitCode(status);
    const std::optional<TeacherVersions> versions = teacherVersions(context, d, *quiz, o.keys, status);
    if (!versions) return exitCode(status);
    SittingManifest m;
    m.id = randomHex(16);
    m.content = versions->content;
    m.questions = static_cast<int>(quiz->questions.size());
    m.minutes = o.minutes;
    m.versions = versions->numbers;
    m.kioskAccount = o.kioskAccount;
    // Asked before anything is created, so a mistyped code leaves no folder to remove.
    if (o.kioskCode) {
        const std::optional<std::string> code = askCode(context, d);
        if (!code) return exitCode(ExitStatus::InputFault);
        m.kioskCode = *code;
    }

    // Creating the folder is itself the test for an existing one, with no gap between a check and
    // the creation. EEXIST gives status 1, any other error status 3.
    if (int e = context.files.makeDirectoryWithMode(o.dir, 0755)) {
        if (e == EEXIST) {
            d.error(o.dir + ": exists already; a sitting is made in a new folder");
            return exitCode(ExitStatus::InputFault);
        }
        d.error(fileFailure(o.dir, e));
        return exitCode(ExitStatus::FileUnusable);
    }
    Made made(context, o.dir);
    // The path being worked on, kept for the message; `e` holds the first error, and each later
    // step runs only while it is 0.
    std::string failed;
    int e = 0;
    for (std::size_t i = 0; i < m.versions.size() && e == 0; ++i) {
        failed = inFolder(o.dir, versionFileName(m.versions[i]));
        e = writeNew(context, failed, versions->keyFreeFiles[i]);
        // A file left half written is registered as well, but one that existed already is not this
        // run's to remove.
        if (e == 0 || e != EEXIST) made.file(failed);
    }
    if (e == 0) {
        failed = inFolder(o.dir, kDropFolder);
        e = context.files.makeDirectoryWithMode(failed, kDropFolderMode);
    }
    // The manifest last: a folder without one is no sitting folder to take --sitting.
    if (e == 0) {
        failed = inFolder(o.dir, kManifestName);
        e = writeNew(context, failed, manifestText(m));
        made.file(failed);
    }
    // Both syncs come before keep, so a failure here still removes the folder.
    if (e == 0) failed = o.dir, e = context.files.syncDirectory(inFolder(o.dir, kManifestName));
    if (e == 0) e = context.files.syncDirectory(o.dir);
    if (e != 0) {
        d.error(fileFailure(failed, e));
        return exitCode(ExitStatus::FileUnusable);
    }
    made.keep();
    std::string shown;
    // Versions 0, 1 and 2 are shown as "0 1 2": the space is added only once something is there.
    for (int v : m.versions) shown += (shown.empty() ? "" : " ") + std::to_string(v);
    d.note("sitting: " + o.dir + ": " + std::to_string(m.questions) + " questions, versions " + shown +
           (m.minutes ? ", " + std::to_string(m.minutes) + " minutes" : ", no time limit") +
           (m.kioskCode.empty() ? "" : ", a kiosk code") + "; the hand-ins go to " +
           inFolder(o.dir, kDropFolder));
    return exitCode(ExitStatus::Done);
}

}  // namespace

CommandEntry sittingCommand() {
    return {"sitting", "make the folder a room sits the test from, no key in it", [](CLI::App& app) {
                // Shared with the returned action, because the parse fills the fields after this
                // function has returned.
                auto o = std::make_shared<SittingOptions>();
                app.add_option("DIR", o->dir, "the new sitting folder")->required();
                addQuestionFileOption(app, o->file);
                app.add_option("--keys", o->keys, "KEYS.CSV of the versions command: its versions too");
                app.add_option("--minutes", o->minutes, "the time limit of each sitting, 1 to 1440")
                    ->check(CLI::Range(1, 24 * 60));
                app.add_flag("--kiosk-code", o->kioskCode,
                             "ask for the teacher's code that ends take --sitting --kiosk (typed twice)");
                app.add_option("--kiosk-account", o->kioskAccount,
                               "the account that every student of a kiosk hands in from");
                app.footer(kSittingHelp);
                return [o](CommandContext& context) { return run(context, *o); };
            }};
}

}  // namespace marvent
