/*
 * Opens a question file under a lock, decodes it, and later puts new contents in its place; it
 * also turns error numbers into the messages and exit statuses that other commands use. An
 * OpenQuestionFile carries the open handle from openQuestionFile to replaceQuestionFile, which
 * keeps the lock held between reading and writing.
 */
#include "commands/question_file.h"

#include <cerrno>
#include <cstring>

#include "commands/output_file.h"
#include "quiz/quiz_codec.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

std::string fileFailure(const std::string& path, int e) {
    if (e == EWOULDBLOCK) return path + " is in use by another MARVENT";
    if (e == ENOENT) return path + ": no such file";
    return path + ": " + std::strerror(e);
}

ExitStatus fileFailureStatus(int e) {
    // Only a missing file counts as an input fault; one locked elsewhere is unusable, like any
    // other failure.
    return e == ENOENT ? ExitStatus::InputFault : ExitStatus::FileUnusable;
}

std::optional<OpenQuestionFile> openQuestionFile(CommandContext& context, Diagnostics& diagnostics,
                                                 const std::string& path, LockKind lock, WhenMissing missing,
                                                 ExitStatus& status) {
    OpenQuestionFile q;
    q.path = path;
    // The resolved path is the one opened and later replaced, while messages show the path as the
    // user gave it.
    int e = context.files.resolve(path, q.realPath);
    if (e == 0) e = context.files.openExisting(q.realPath, lock, q.file);
    if (e == ENOENT && missing == WhenMissing::Empty) {
        // The null handle marks that there is no old file, and the quiz is what empty contents
        // decode to.
        q.file.reset();
        q.quiz = decodeQuiz("");
        status = ExitStatus::Done;
        return q;
    }
    std::uint64_t size = 0;
    if (e == 0) e = q.file->size(size);
    if (e == 0) {
        q.bytes.resize(size);
        std::size_t got = 0;
        e = q.file->readAt(0, std::span<char>(q.bytes.data(), q.bytes.size()), got);
        q.bytes.resize(got);
    }
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        status = fileFailureStatus(e);
        return std::nullopt;
    }
    q.quiz = decodeQuiz(q.bytes);
    status = ExitStatus::Done;
    return q;
}

ExitStatus replaceQuestionFile(CommandContext& context, Diagnostics& diagnostics, OpenQuestionFile& q,
                               std::string bytes) {
    RecordFile placed(q.realPath, std::move(q.file));
    const FileFailure f = replaceWholeFile(context.files, q.realPath, placed, bytes);
    // The handle goes back to q whether or not the replace worked, but q.bytes changes only on
    // success.
    q.file = placed.release();
    if (f) {
        diagnostics.error(fileFailure(q.path, f.error));
        return ExitStatus::FileUnusable;
    }
    q.bytes = std::move(bytes);
    return ExitStatus::Done;
}

}  // namespace marvent
