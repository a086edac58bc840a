/*
 * Gathers the hand-ins of a sitting's drop folder into one results file and can copy one student's
 * sitting into the question file's grade record. The sitting folder, the questions and the keys
 * are read first and must agree on the content digest. Each hand-in then passes its own checks,
 * and those that pass are narrowed by name, flagged by account and sorted by finishing time. From
 * then on the steps share indexes into one list of hand-ins, which therefore must not be reordered
 * or grow. Whatever is left out is warned about and counted, and that count decides the exit
 * status.
 */
#include "commands/collect_command.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "codepage/file_text.h"
#include "codepage/utf8.h"
#include "commands/output_file.h"
#include "commands/question_file.h"
#include "commands/record_sitting.h"
#include "commands/results_file.h"
#include "commands/sitting_files.h"
#include "formats/csv.h"
#include "grading/keyed_version.h"
#include "sitting/answer_file.h"

namespace marvent {

namespace {

// Filled by the parser and then read by run. accept loosens two separate rules: the sitting id of
// a hand-in, and several hand-ins under one name.
struct CollectOptions {
    std::string dir;
    std::string file = kDefaultQuizFile;
    std::string keys;
    std::string output;
    bool accept = false;
    std::string record;
    bool replace = false;
};

constexpr const char* kCollectHelp =
    "Reads every hand-in of DIR/answers (the drop folder of marvent sitting) and writes the results file\n"
    "as take writes it (\"finished,student,version,right,questions,1,2,...\"), with two more columns:\n"
    "account, the account that owns the hand-in's file (the one that wrote it), and flags. grade marks it\n"
    "as it marks take's, a flagged row only once it is settled or with --accept-flags. The question file\n"
    "(and, for a sitting with versions, --keys KEYS.CSV) must be the one the sitting was made from: its\n"
    "key-free questions are held against the sitting's digest.\n"
    "\n"
    "Left out and listed: a hand-in of another sitting (its id differs; taken with --accept when its\n"
    "questions are this sitting's), a torn file (cut short or changed since it was written: never taken),\n"
    "a file that cannot be read or is no hand-in, and two or more hand-ins under one name (with --accept,\n"
    "the latest is taken). Flagged, and taken: a name handed in from an account that also handed in under\n"
    "another name, unless it is the kiosk account the sitting names (sitting --kiosk-account).\n"
    "\n"
    "--record NAME writes that student's sitting into the question file's grade record, in the file's\n"
    "order and letters, as take --record does (refused when one is there, unless --replace).\n"
    "\n"
    "Exit status: 0 every hand-in collected; 1 some were left out (the others are written), or the\n"
    "question file, the keys or the sitting folder are at fault (nothing written); 2 usage; 3 a file could\n"
    "not be used.\n";

// One hand-in that passed the checks on its own content. Whether it is also collected is decided
// later, in the taken list.
struct HandInFile {
    std::string path;
    std::string account;
    AnswerFile answers;
    // An index, not the version number: with versions 3 and 5 in the sitting, a hand-in of version
    // 5 has 1 here. It also picks the quiz to mark against, so the teacher's quizzes must stand in
    // the same order.
    int versionAt = 0;  // in the sitting's versions
    // Stays empty for a hand-in that needs no settling.
    std::string flags;
};

// Turns UTF-8 into the question file's own bytes, one byte for each decoded character. An invalid
// sequence or a character without a file byte becomes '?', so a later cut by bytes cannot split a
// character.
std::string fileText(std::string_view utf8) {
    std::string out;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char ch = decodeUtf8(utf8, pos);
        pos += ch.length;
        const auto byte = ch.valid ? unicodeToFileByte(ch.code) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

// The file's bytes and its owner; the errno of a failure.
int readHandIn(CommandContext& context, const std::string& path, std::string& bytes, unsigned& owner) {
    // bytes and owner are set even when the read fails, so the caller has to look at the returned
    // errno before using them.
    WholeFile read;
    constexpr std::uint64_t kLargest = 1024 * 1024;  // no hand-in is near this size
    const int e = readWholeFile(context.files, path, {.attributes = true, .limit = kLargest}, read);
    bytes = std::move(read.bytes);
    owner = read.attributes.owner;
    return e;
}

int run(CommandContext& context, const CollectOptions& o) {
    Diagnostics d(context.err);
    // Each reading helper sets this when it fails, and run returns it as the exit status.
    ExitStatus status = ExitStatus::Done;
    const std::optional<OpenSitting> sitting = readSittingFolder(context, d, o.dir, status);
    if (!sitting) return exitCode(status);
    const SittingManifest& m = sitting->manifest;
    const std::optional<Quiz> quiz = readQuestions(context, d, o.file, status);
    if (!quiz) return exitCode(status);
    const std::optional<TeacherVersions> teacher = teacherVersions(context, d, *quiz, o.keys, status);
    if (!teacher) return exitCode(status);
    // Compared before the drop folder is looked at, since marking against other questions would
    // give wrong counts. The hint about --keys appears when no keys were given and the sitting has
    // more than one version.
    if (teacher->content != m.content) {
        d.error(o.dir + ": the sitting was not made from " + o.file +
                (o.keys.empty()
                     ? std::string(m.versions.size() > 1 ? " (it has versions: give --keys KEYS.CSV)" : "")
                     : " and " + o.keys));
        return exitCode(ExitStatus::InputFault);
    }

    const std::string drop = inFolder(o.dir, kDropFolder);
    std::vector<std::string> names, others;
    if (int e = context.files.listDirectory(drop, names, others)) {
        d.error(fileFailure(drop, e));
        return exitCode(ExitStatus::FileUnusable);
    }
    // Sorted so that the warnings come in the same order on each run, whatever order the directory
    // listing has.
    std::sort(names.begin(), names.end());
    std::sort(others.begin(), others.end());
    int leftOut = 0;
    // Warns and counts, no more: the caller must itself skip the file or clear its taken entry.
    // One count above zero is enough to turn the final status into InputFault.
    const auto leave = [&](const std::string& path, const std::string& why) {
        d.warning(InputLocation{path}, why + ": left out");
        ++leftOut;
    };
    // A link, a FIFO (whose reading would wait for ever) or a folder that an account put there.
    for (const std::string& name : others) leave(inFolder(drop, name), "not a regular file");
    std::vector<HandInFile> found;
    for (const std::string& name : names) {
        HandInFile h;
        h.path = inFolder(drop, name);
        std::string bytes;
        unsigned owner = 0;
        if (int e = readHandIn(context, h.path, bytes, owner)) {
            leave(h.path, "cannot be read (" + fileFailure(name, e) + ")");
            continue;
        }
        // The account comes from the owner of the file on disk, not from what the hand-in says
        // about itself, so it can show one account using several names.
        h.account = context.files.accountName(owner);
        AnswerFileFault fault;
        const std::optional<AnswerFile> a = readAnswerFile(bytes, fault);
        if (!a) {
            leave(h.path, fault == AnswerFileFault::Torn ? "torn: cut short, or changed since it was written"
                                                         : "not a hand-in of a sitting");
            continue;
        }
        h.answers = *a;
        const auto at = std::find(m.versions.begin(), m.versions.end(), a->version);
        // --accept does not loosen these three tests. The marking and the columns further down
        // rely on a known version and on exactly m.questions answers.
        if (a->content != m.content || at == m.versions.end() ||
            static_cast<int>(a->answers.size()) != m.questions) {
            leave(h.path, "a hand-in of another test (its questions are not this sitting's)");
            continue;
        }
        // Reached only when the questions match, so a differing id means another sitting of the
        // same test, which --accept may take.
        if (a->sitting != m.id && !o.accept) {
            leave(h.path, "a hand-in of another sitting of these questions (--accept takes it)");
            continue;
        }
        h.versionAt = static_cast<int>(at - m.versions.begin());
        found.push_back(std::move(h));
    }

    // Two hand-ins under one name: none of them, or with --accept the latest.
    std::map<std::string, std::vector<std::size_t>> byName;
    // Groups by the exact student name. Indexes are stored, and they hold because found is
    // complete by now.
    for (std::size_t i = 0; i < found.size(); ++i) byName[found[i].answers.student].push_back(i);
    std::vector<bool> taken(found.size(), true);
    for (auto& [name, files] : byName) {
        if (files.size() < 2) continue;
        // The latest goes to the end. finished is compared as it is stored, so its form must sort
        // in order of time.
        std::sort(files.begin(), files.end(), [&](std::size_t a, std::size_t b) {
            return found[a].answers.finished < found[b].answers.finished;
        });
        for (std::size_t k = 0; k < files.size(); ++k) {
            // With three files under one name and --accept, the first two are left out and the
            // third stays (k + 1 is 3). Without --accept all three are left out and counted.
            if (o.accept && k + 1 == files.size()) continue;
            taken[files[k]] = false;
            leave(found[files[k]].path, "'" + printable(name) + "' handed in " +
                                            std::to_string(files.size()) + " times" +
                                            (o.accept ? " (the latest is taken)" : ""));
        }
    }
    // An account that handed in under more than one name.
    std::map<std::string, std::set<std::string>> namesOf;
    // Counts the names of taken hand-ins alone, so one already left out cannot cause a flag on
    // another.
    for (std::size_t i = 0; i < found.size(); ++i)
        if (taken[i]) namesOf[found[i].account].insert(found[i].answers.student);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!taken[i]) continue;
        rows.push_back(i);
        const std::set<std::string>& all = namesOf[found[i].account];
        // One name per account is the normal case. The kiosk account is excused because many
        // students hand in through it.
        if (all.size() < 2 || (!m.kioskAccount.empty() && found[i].account == m.kioskAccount)) continue;
        // A few of the other names: a shared account's hand-ins would otherwise each list the whole class.
        constexpr std::size_t kNamed = 3;
        std::string others;
        std::size_t named = 0;
        // The student's own name is tested first, so it does not use up one of the three places.
        // The set gives the names in sorted order.
        for (const std::string& n : all)
            if (n != found[i].answers.student && named++ < kNamed) others += (others.empty() ? "" : ", ") + n;
        // With six names on the account there are five others: three are listed and 6 - 1 - 3 = 2
        // are counted as more.
        if (all.size() - 1 > kNamed) others += " and " + std::to_string(all.size() - 1 - kNamed) + " more";
        // The names go into the results as they were handed in; printable is applied just for the
        // terminal.
        found[i].flags = "account " + found[i].account + " also handed in as " + others;
        d.warning(InputLocation{found[i].path},
                  "'" + printable(found[i].answers.student) + "': " + printable(found[i].flags));
    }
    // Sorts the row indexes and leaves found as it is, so indexes taken earlier stay right. The
    // name settles equal finishing times.
    std::sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        return std::tie(found[a].answers.finished, found[a].answers.student) <
               std::tie(found[b].answers.finished, found[b].answers.student);
    });

    // The columns must follow the order of the fields filled in below. A test of 20 questions
    // gives five leading cells, 20 answers, then account and flags: 27 in all.
    std::vector<std::string> header = resultsHeader(m.questions);
    header.push_back("account");
    header.push_back("flags");
    std::string csv = csvRow(header);
    // Marks against the quiz of the hand-in's own version, in the order that student saw. A blank
    // is not right: answers "A", blank, "C" against A, B, C count 2.
    const auto rightOf = [&](const HandInFile& h) {
        const Quiz& v = teacher->quizzes[static_cast<std::size_t>(h.versionAt)];
        int right = 0;
        for (std::size_t i = 0; i < h.answers.answers.size(); ++i)
            right +=
                h.answers.answers[i] != ' ' && v.questions[i].answer == std::string(1, h.answers.answers[i]);
        return right;
    };
    // Points into found. At most one row can match, as each name has at most one taken hand-in by
    // now.
    const HandInFile* recorded = nullptr;
    for (std::size_t i : rows) {
        const HandInFile& h = found[i];
        std::vector<std::string> fields = {h.answers.finished, h.answers.student,
                                           std::to_string(h.answers.version), std::to_string(rightOf(h)),
                                           std::to_string(m.questions)};
        for (char a : h.answers.answers) fields.push_back(a == ' ' ? "" : std::string(1, a));
        fields.push_back(h.account);
        fields.push_back(h.flags);
        csv += csvRow(fields);
        if (!o.record.empty() && h.answers.student == o.record) recorded = &h;
    }
    // Stops before the results file is written, so a mistyped name leaves both files as they were.
    if (!o.record.empty() && !recorded) {
        d.error("collect: no hand-in under the name '" + printable(o.record) +
                "' was collected; nothing recorded");
        return exitCode(ExitStatus::InputFault);
    }
    const std::string output = o.output.empty() ? resultsBeside(o.file) : o.output;
    // The results file comes first. If recording the grade then fails, for instance because a
    // record is already there, the results stay written and the status tells of the failure.
    if ((status = writeOutputFile(context, d, output, csv)) != ExitStatus::Done) return exitCode(status);
    if (recorded) {
        const int version = recorded->answers.version;
        // Version 0 is already in the file's order; other versions are put back into it with their
        // key. The number right is the same in either order, so rightOf can still mark the version
        // as it was taken.
        const std::string answers =
            version == 0 ? recorded->answers.answers
                         : answersInFileOrder(teacher->keys.at(version), recorded->answers.answers);
        // The name for the record is recordName, or the student's name when that is empty. It is
        // converted first and then cut to 25 bytes.
        status = recordSitting(
            context, d, o.file,
            SittingRecord{*quiz,
                          fileText(recorded->answers.recordName.empty() ? recorded->answers.student
                                                                        : recorded->answers.recordName)
                              .substr(0, 25),
                          answers, rightOf(*recorded), o.replace});
        if (status != ExitStatus::Done) return exitCode(status);
    }
    d.note("collect: " + std::to_string(rows.size()) + (rows.size() == 1 ? " hand-in" : " hand-ins") +
           " collected into " + output + (leftOut ? ", " + std::to_string(leftOut) + " left out" : ""));
    // InputFault here does not mean that nothing was written: with 28 collected and 2 left out,
    // the results file holds the 28.
    return exitCode(leftOut ? ExitStatus::InputFault : ExitStatus::Done);
}

}  // namespace

CommandEntry collectCommand() {
    return {
        "collect", "gather a sitting's hand-ins into RESULTS.CSV for grade", [](CLI::App& app) {
            auto o = std::make_shared<CollectOptions>();
            app.add_option("DIR", o->dir, "the sitting folder (marvent sitting)")->required();
            addQuestionFileOption(app, o->file);
            app.add_option("--keys", o->keys, "KEYS.CSV of the versions the sitting was made with");
            app.add_option("-o,--output", o->output,
                           "the results file (default RESULTS.CSV beside the question file)");
            app.add_flag("--accept", o->accept,
                         "take another sitting's hand-ins of these questions, and the latest of a name's");
            // Kept so that --replace can name it as a need: --replace without --record is refused
            // while parsing, before run starts.
            CLI::Option* record = app.add_option(
                "--record", o->record, "write this student's sitting into the question file's grade record");
            app.add_flag("--replace", o->replace, "with --record: replace a grade record already there")
                ->needs(record);
            app.footer(kCollectHelp);
            return [o](CommandContext& context) { return run(context, *o); };
        }};
}

}  // namespace marvent
