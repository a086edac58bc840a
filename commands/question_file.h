// The question file as a command uses it: opened under its lock (shared to read, exclusive to change),
// read whole, and replaced whole. A failure is told on standard error and given as an exit status.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/diagnostics.h"
#include "commands/exit_status.h"
#include "quiz/question.h"
#include "quizfile/file_system.h"
#include "quizfile/whole_file_read.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

inline constexpr const char* kDefaultQuizFile = "QUIZ.DAT";

struct OpenQuestionFile {
    std::string path;            // as the command was given it, for messages
    std::string realPath;        // where its symbolic links lead, followed once as it is opened
    std::unique_ptr<File> file;  // none when the file is missing
    std::string bytes;           // the whole file as read, unless mapped
    std::string_view mapped;     // the whole file mapped, valid while `file` lives
    Quiz quiz;
    std::string_view view() const { return mapped.data() ? mapped : std::string_view(bytes); }
    bool missing() const { return file == nullptr; }
};

enum class WhenMissing { Refuse, Empty };
// Decoded: the file read into `bytes` and its questions decoded into `quiz`. Mapped: mapped into memory
// where the file system can (view()), only its header and end record decoded; a caller that reads it goes
// through its questions one at a time (QuestionRecords).
enum class QuestionsRead { Decoded, Mapped };

// Opens and reads `path` under a lock of `lock` kind; a symbolic link is followed once, here, and a link
// to nothing is refused (its target is not created). A missing file is refused ("no such file", exit 1)
// or, for a command that may create it, read as a file with no questions (nothing is created). A lock
// held elsewhere: "QUIZ.DAT is in use by another MARVENT", exit 3; any other failure exit 3.
std::optional<OpenQuestionFile> openQuestionFile(CommandContext& context, Diagnostics& diagnostics,
                                                 const std::string& path, LockKind lock, WhenMissing missing,
                                                 ExitStatus& status,
                                                 QuestionsRead how = QuestionsRead::Decoded);

// The questions of `path`, read as openQuestionFile reads them under a shared lock that is let go at once,
// for a command that goes on without holding the file. With `whenEmpty`, a file of no questions is refused
// with that message at its name (exit 1).
std::optional<Quiz> readQuestions(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                                  ExitStatus& status, std::string_view whenEmpty = {});

// Reads the question file at `q.realPath` whole into `q.bytes` (or maps it into `q.mapped` with `map`, where
// the file system can) under a lock of `lock` kind, waited for as `wait` says, and keeps it open and locked
// in `q.file`: 0 or the errno of the failure.
int readQuestionBytes(FileSystem& files, OpenQuestionFile& q, LockKind lock, LockWait wait, bool map = false);

// Puts `bytes` in the place of the question file `q` (opened under the exclusive lock) in one step, by the
// whole-file replace (quizfile/whole_file_replace.h): a new file beside the real one, synced, given the
// old file's permissions and owner, renamed over it, that directory synced; an interruption leaves the old
// file or the new one, and a link stays a link. A missing file is created. Afterwards `q.file` is the new
// file, still locked, and `q.bytes` are `bytes` (taken by value, so that a caller done with them can move
// them in rather than copy a large file). On failure nothing is changed, the reason is told and the
// status is FileUnusable.
ExitStatus replaceQuestionFile(CommandContext& context, Diagnostics& diagnostics, OpenQuestionFile& q,
                               std::string bytes);

// The message for a failure of the file system met on `path`.
std::string fileFailure(const std::string& path, int errnoValue);
// The same, told more plainly where `files` shows what the name is: "QUIZ.DAT is a link to a missing
// file (gone.dat)", "QUIZ.DAT is not a regular file (a FIFO)".
std::string fileFailure(FileSystem& files, const std::string& path, int errnoValue);
// The end of a whole-file replace of `path` that failed with `errnoValue` (0: done) and kept `kept` of the
// old owner and group: the failure told (status FileUnusable), or a group that could not be kept warned of.
ExitStatus replaceTold(Diagnostics& diagnostics, const std::string& path, int errnoValue,
                       const Ownership& kept);
// The exit status for it: 1 for a missing file, 3 for every other failure.
ExitStatus fileFailureStatus(int errnoValue);

}  // namespace marvent
