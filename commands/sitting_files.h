// A sitting folder as the commands use it: its versions made from the teacher's file (sitting, and
// collect to see that a folder was made from it), and the folder read back (take --sitting, collect).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "grading/marking.h"
#include "quiz/question.h"
#include "sitting/sitting_folder.h"

namespace marvent {

// The versions of a sitting of `quiz`: version 0, then every version of KEYS.CSV `keysPath` when it is
// given, each with its answers (as the teacher's file gives them). Nothing when the keys cannot be read or
// do not fit (told; the status says why).
struct TeacherVersions {
    std::vector<int> numbers;
    std::vector<Quiz> quizzes;
    std::vector<std::string> keyFreeFiles;  // the bytes of each version's file in the sitting folder
    std::string content;                    // their digest
    VersionKeys keys;                       // as read, for answers taken back to the file's order
};
std::optional<TeacherVersions> teacherVersions(CommandContext& context, Diagnostics& diagnostics,
                                               const Quiz& quiz, const std::string& keysPath,
                                               ExitStatus& status);

// "DIR/NAME".
std::string inFolder(const std::string& dir, const std::string& name);

struct OpenSitting {
    std::string dir;
    SittingManifest manifest;
    std::vector<Quiz> versions;  // key-free, one per manifest.versions
    // The version numbered `n`, or nothing.
    const Quiz* version(int n) const;
};
// Reads the manifest and every version's file, and checks them against the manifest's digest. Told and
// nothing when the folder is no sitting folder or a file cannot be read.
std::optional<OpenSitting> readSittingFolder(CommandContext& context, Diagnostics& diagnostics,
                                             const std::string& dir, ExitStatus& status);

}  // namespace marvent
