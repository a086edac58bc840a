// The question file as a command uses it: opened under its lock (shared to read, exclusive to change),
// read whole, and replaced whole. A failure is told on standard error and given as an exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "quiz/question.h"
#include "quizfile/file_system.h"

namespace marvent {

inline constexpr const char* kDefaultQuizFile = "QUIZ.DAT";

struct OpenQuestionFile {
    std::string path;
    std::unique_ptr<File> file;  // none when the file is missing
    std::string bytes;           // the whole file as read
    Quiz quiz;
    bool missing() const { return file == nullptr; }
};

enum class WhenMissing { Refuse, Empty };

// Opens and reads `path` under a lock of `lock` kind. A missing file is refused ("no such file", exit 1)
// or, for a command that may create it, read as a file with no questions (nothing is created). A lock
// held elsewhere: "QUIZ.DAT is in use by another MARVENT", exit 3; any other failure exit 3.
std::optional<OpenQuestionFile> openQuestionFile(CommandContext& context, Diagnostics& diagnostics,
                                                 const std::string& path, LockKind lock, WhenMissing missing,
                                                 ExitStatus& status);

// The message for a failure of the file system met on `path`.
std::string fileFailure(const std::string& path, int errnoValue);
// The exit status for it: 1 for a missing file, 3 for every other failure.
ExitStatus fileFailureStatus(int errnoValue);

}  // namespace marvent
