/*
 * Builds the versions of a sitting from the teacher's file and reads a finished sitting folder
 * back. Both directions meet in sittingContent: teacherVersions computes the digest over the
 * version numbers and the key-free bytes, and readSittingFolder computes it again over the bytes
 * it reads and compares it with the manifest. Numbers, quizzes and files are parallel lists, so
 * their order has to stay the same throughout.
 */
#include "commands/sitting_files.h"

#include "commands/input_file.h"
#include "commands/keys_file.h"
#include "quiz/quiz_codec.h"

namespace marvent {

// With an empty `keysPath` the result holds version 0 alone.
std::optional<TeacherVersions> teacherVersions(CommandContext& context, Diagnostics& diagnostics,
                                               const Quiz& quiz, const std::string& keysPath,
                                               ExitStatus& status) {
    VersionKeys keys;
    if (!keysPath.empty()) {
        std::optional<VersionKeys> read = readKeysFile(context, diagnostics, keysPath, quiz, status);
        if (!read) return std::nullopt;
        keys = std::move(*read);
    }
    TeacherVersions v;
    v.numbers.push_back(0);
    for (const auto& [number, key] : keys) v.numbers.push_back(number);
    // Errors counted so far refuse the versions even when readKeysFile gave keys back.
    bool good = diagnostics.errors() == 0;
    for (std::size_t i = 0; i < v.numbers.size() && good; ++i) {
        // Each number must equal its place in the list. Keys 1 and 3 give 0, 1, 3: place 2 holds
        // 3, so they are refused.
        if (v.numbers[i] != static_cast<int>(i)) {
            diagnostics.error(InputLocation{keysPath},
                              "its versions are not numbered 1, 2, ... without a gap");
            good = false;
            break;
        }
        Quiz q;
        good = sitVersion(diagnostics, keysPath, keys, v.numbers[i], quiz, q);
        // Encoded before `q` is moved away on the next line. If sitVersion failed, this entry is
        // dropped with the whole of `v`.
        v.keyFreeFiles.push_back(encodeQuiz(keyFree(q)));
        v.quizzes.push_back(std::move(q));
    }
    if (!good) {
        status = ExitStatus::InputFault;
        return std::nullopt;
    }
    v.content = sittingContent(v.numbers, v.keyFreeFiles);
    v.keys = std::move(keys);
    return v;
}

// "a" and "a/" both give "a/NAME"; an empty `dir` gives the bare name.
std::string inFolder(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.ends_with('/') ? dir + name : dir + "/" + name;
}

// The pointer leads into `versions` and is good only while this object lives and that list is
// unchanged.
const Quiz* OpenSitting::version(int n) const {
    for (std::size_t i = 0; i < manifest.versions.size(); ++i)
        if (manifest.versions[i] == n) return &versions[i];
    return nullptr;
}

std::optional<OpenSitting> readSittingFolder(CommandContext& context, Diagnostics& diagnostics,
                                             const std::string& dir, ExitStatus& status) {
    const std::string manifestPath = inFolder(dir, kManifestName);
    const std::optional<std::string> text = readInputFile(context, diagnostics, manifestPath, status);
    if (!text) {
        diagnostics.note(dir + ": not a sitting folder that can be read (marvent sitting makes one)");
        return std::nullopt;
    }
    std::string fault;
    std::optional<SittingManifest> m = readManifest(*text, fault);
    if (!m) {
        diagnostics.error(InputLocation{manifestPath}, fault);
        status = ExitStatus::InputFault;
        return std::nullopt;
    }
    OpenSitting s{dir, std::move(*m), {}};
    std::vector<std::string> files;
    for (int v : s.manifest.versions) {
        std::optional<std::string> bytes =
            readInputFile(context, diagnostics, inFolder(dir, versionFileName(v)), status);
        if (!bytes) return std::nullopt;
        // Decoded before the bytes are moved into `files`, which the digest below needs unaltered.
        s.versions.push_back(decodeQuiz(*bytes));
        files.push_back(std::move(*bytes));
    }
    bool fits = sittingContent(s.manifest.versions, files) == s.manifest.content;
    // Every version must also have the number of questions that the manifest states.
    for (const Quiz& q : s.versions)
        fits = fits && static_cast<int>(q.questions.size()) == s.manifest.questions;
    if (!fits) {
        diagnostics.error(InputLocation{manifestPath},
                          "the questions of the folder are not those its manifest was made for; make the "
                          "sitting again with marvent sitting");
        status = ExitStatus::InputFault;
        return std::nullopt;
    }
    return s;
}

}  // namespace marvent
