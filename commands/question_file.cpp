/*
 * Reads a question file whole under a lock, decodes it and puts changed bytes in its place,
 * turning an errno met on the way into a message and an exit status. openQuestionFile resolves the
 * path, has readQuestionBytes fill an OpenQuestionFile and looks at the length before it decodes;
 * readQuestions keeps just the quiz of that. replaceQuestionFile works on a file already read,
 * since it lends the open file to the replace and takes one back.
 */
#include "commands/question_file.h"

#include <cerrno>
#include <cstring>

#include "commands/output_file.h"
#include "quiz/file_findings.h"
#include "quiz/quiz_codec.h"
#include "quizfile/record_layout.h"
#include "quizfile/whole_file_replace.h"

namespace marvent {

std::string fileFailure(const std::string& path, int e) {
    // A lock that is refused rather than waited for comes back as EWOULDBLOCK, whose strerror text
    // would say nothing of another program.
    if (e == EWOULDBLOCK) return path + " is in use by another MARVENT";
    if (e == ENOENT) return path + ": no such file";
    return path + ": " + std::strerror(e);
}

std::string fileFailure(FileSystem& files, const std::string& path, int e) {
    FileIdentity id;
    // The name is looked at again only after errors that an odd kind of file can explain. If
    // identify fails, or finds a kind not named below, the errno's plain message is given instead.
    if ((e == ELOOP || e == EINVAL || e == ENOENT || e == ENXIO) && files.identify(path, id) == 0) {
        if (id.kind == FileKind::DanglingLink)
            return path + " is a link to a missing file (" + printable(id.name) + ")";
        const char* kind = id.kind == FileKind::Fifo              ? "a FIFO"
                           : id.kind == FileKind::CharacterDevice ? "a character device"
                           : id.kind == FileKind::BlockDevice     ? "a block device"
                           : id.kind == FileKind::Socket          ? "a socket"
                                                                  : nullptr;
        if (kind) return path + " is not a regular file (" + kind + ")";
    }
    return fileFailure(path, e);
}

ExitStatus replaceTold(Diagnostics& diagnostics, const std::string& path, int e, const Ownership& kept) {
    // Must come before the general test: EPERM alone has an ordinary message, and only together
    // with locksOut() does it mean that the new file would shut out its old owner and group.
    if (e == EPERM && kept.locksOut()) {
        diagnostics.error(path +
                          " is unchanged: written anew by this user it would belong to neither its owner "
                          "nor its group, who could no longer use it");
        return ExitStatus::FileUnusable;
    }
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        return ExitStatus::FileUnusable;
    }
    // Reached only when the replace succeeded, so a lost group is a warning and the status stays
    // Done.
    if (!kept.groupKept)
        diagnostics.warning(path +
                            ": its group could not be kept; it is now this user's group, its mode kept");
    return ExitStatus::Done;
}

ExitStatus fileFailureStatus(int e) {
    return e == ENOENT ? ExitStatus::InputFault : ExitStatus::FileUnusable;
}

int readQuestionBytes(FileSystem& files, OpenQuestionFile& q, LockKind lock, LockWait wait, bool map) {
    WholeFile read;
    const int e =
        readWholeFile(files, q.realPath, {.lock = lock, .wait = wait, .keepOpen = true, .map = map}, read);
    // Handed over on failure too, so a caller looks at the returned errno before it uses them.
    q.file = std::move(read.file);
    q.bytes = std::move(read.bytes);
    q.mapped = read.mapped;
    return e;
}

std::optional<OpenQuestionFile> openQuestionFile(CommandContext& context, Diagnostics& diagnostics,
                                                 const std::string& path, LockKind lock, WhenMissing missing,
                                                 ExitStatus& status, QuestionsRead how) {
    OpenQuestionFile q;
    q.path = path;
    int e = context.files.resolve(path, q.realPath);
    if (e == 0) e = readQuestionBytes(context.files, q, lock, LockWait::Refuse, how == QuestionsRead::Mapped);
    // ENOENT may come from resolve or from the read; either way q has no bytes, and decoding an
    // empty string gives the quiz to start from.
    if (e == ENOENT && missing == WhenMissing::Empty) {
        q.quiz = decodeQuiz("");
        status = ExitStatus::Done;
        return q;
    }
    if (e != 0) {
        diagnostics.error(fileFailure(context.files, path, e));
        status = fileFailureStatus(e);
        return std::nullopt;
    }
    // A file that is no question file (a partial record, no header or end record) is refused with the
    // reasons check gives, rather than read as a file of fewer questions or none.
    const std::string_view bytes = q.view();
    // An empty file passes as one of no questions. Otherwise the length must be whole records and
    // at least two, for the header and the end record: one record, or two and a half, goes to
    // checkFile.
    if (!bytes.empty() && (bytes.size() % kRecordSize != 0 || bytes.size() < 2 * kRecordSize)) {
        const FileCheck found = checkFile(bytes);
        for (const Finding& f : found.findings) {
            // Just the findings that deny it is a question file count here; others do not stop a
            // command from reading it. A finding with record 0 belongs to no single record and
            // gets no "record N: " before it.
            if (f.code != finding::kLength && f.code != finding::kEndRecord) continue;
            diagnostics.error(InputLocation{path},
                              (f.record ? "record " + std::to_string(f.record) + ": " : "") +
                                  "not a question file: " + f.message);
        }
        if (diagnostics.errors() > 0) {
            diagnostics.note("marvent check -f " + path + " tells more; --repair mends it");
            status = ExitStatus::InputFault;
            return std::nullopt;
        }
    }
    q.quiz = decodeQuiz(bytes, how == QuestionsRead::Decoded);
    status = ExitStatus::Done;
    return q;
}

std::optional<Quiz> readQuestions(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                                  ExitStatus& status, std::string_view whenEmpty) {
    // The default Decoded reading matters here: the quiz outlives q and its file, and a Mapped
    // reading would leave the questions undecoded, so that the test for an empty file below would
    // refuse a full one.
    auto q = openQuestionFile(context, diagnostics, path, LockKind::Shared, WhenMissing::Refuse, status);
    if (!q) return std::nullopt;
    if (!whenEmpty.empty() && q->quiz.questions.empty()) {
        diagnostics.error(path + ": " + std::string(whenEmpty));  // a file named "-" is no standard input
        status = ExitStatus::InputFault;
        return std::nullopt;
    }
    return std::move(q->quiz);
}

ExitStatus replaceQuestionFile(CommandContext& context, Diagnostics& diagnostics, OpenQuestionFile& q,
                               std::string bytes) {
    RecordFile placed(q.realPath, std::move(q.file));
    Ownership kept;
    const FileFailure f = replaceWholeFile(context.files, q.realPath, placed, bytes, &kept);
    // Taken back before the result is judged, so that q owns a file again on failure as well as on
    // success.
    q.file = placed.release();
    const ExitStatus status = replaceTold(diagnostics, q.path, f.error, kept);
    // Moved only now, as the replace still needed them above; after a failure q.bytes keep the old
    // contents. q.quiz is not decoded anew here.
    if (status == ExitStatus::Done) q.bytes = std::move(bytes);
    return status;
}

}  // namespace marvent
