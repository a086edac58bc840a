/*
 * Keeps a CSV file of results, one row for each sitting, under a header that names the test's
 * question numbers. checkResultsFile is meant to run before a test, to find or create a file that
 * can be written, and appendResult adds the row at hand-in; both refuse a file whose first line is
 * another test's header. removeIfEmpty takes away a file that got no row. Each of the three opens
 * the file anew under an exclusive lock, so its size is read afresh every time.
 */
#include "commands/results_file.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "commands/question_file.h"
#include "formats/csv.h"

namespace marvent {

namespace {

// The first line of the file (without its line end), read in pieces until its end.
int readFirstLine(File& file, std::uint64_t size, std::string& line) {
    // Enough for an ordinary header in one read, while a large file is not read whole for its
    // first line.
    constexpr std::size_t kPiece = 64 * 1024;
    line.clear();
    for (std::uint64_t at = 0; at < size;) {
        std::string piece(static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, size - at)), '\0');
        std::size_t got = 0;
        if (int e = file.readAt(at, std::span<char>(piece.data(), piece.size()), got)) return e;
        piece.resize(got);
        const std::size_t end = piece.find('\n');
        line += piece.substr(0, end);
        // A read of no bytes ends the loop too, or a file shorter than its told size would keep it
        // going for ever.
        if (end != std::string::npos || got == 0) break;
        at += got;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return 0;
}

// Compares parsed fields rather than raw text, so quoting makes no difference. For 2 questions the
// line must have 7 fields: the five names, then 1 and 2.
bool isHeader(const std::string& line, int questions) {
    std::vector<CsvFault> faults;
    const std::vector<CsvRow> rows = readCsv(line, ',', faults);
    const std::vector<std::string> expected = resultsHeader(questions);
    if (!faults.empty() || rows.size() != 1 || rows[0].fields.size() != expected.size()) return false;
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (rows[0].fields[i].text != expected[i]) return false;
    return true;
}

std::string notHeader(const std::string& path, int questions) {
    return path + ": its first line is not the header of the results of this test (" +
           std::to_string(questions) + " questions: finished,student,version,right,questions,1,...," +
           std::to_string(questions) + "); give another file with --results";
}

}  // namespace

std::vector<std::string> resultsHeader(int questions) {
    std::vector<std::string> h = {"finished", "student", "version", "right", "questions"};
    for (int n = 1; n <= questions; ++n) h.push_back(std::to_string(n));
    return h;
}

std::string resultsBeside(const std::string& quizPath) {
    // "tests/QUIZ.DAT" gives the default name in "tests/"; a path without a slash gives the bare
    // default name, in the current directory.
    const std::size_t slash = quizPath.rfind('/');
    return slash == std::string::npos ? kDefaultResultsFile
                                      : quizPath.substr(0, slash + 1) + kDefaultResultsFile;
}

std::string isoTime(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
    // ...+0100: the offset's colon put in.
    const std::string_view t = text;
    // The offset is the last five characters, so a shorter text has none to split. "+0530" becomes
    // "+05:30".
    if (t.size() < 5) return std::string(t);
    std::string s(t.substr(0, t.size() - 2));
    s += ':';
    s.append(t.substr(t.size() - 2));
    return s;
}

ExitStatus checkResultsFile(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                            int questions, bool& created) {
    // Opened for writing, created when missing, so that a file the hand-in could not write is found now.
    std::unique_ptr<File> file;
    created = false;
    // Tried first without creating, so that `created` tells a new file from one that was there. It
    // stays true if the directory sync then fails, and the caller can still know of the file.
    int e = context.files.openWaiting(path, LockKind::Exclusive, false, file);
    if (e == ENOENT) {
        e = context.files.openWaiting(path, LockKind::Exclusive, true, file);
        created = e == 0;
        if (created) e = context.files.syncDirectory(path);
    }
    std::uint64_t size = 0;
    std::string first;
    if (e == 0) e = file->size(size);
    if (e == 0) e = readFirstLine(*file, size, first);
    if (e != 0) {
        diagnostics.error(fileFailure(context.files, path, e));
        return ExitStatus::FileUnusable;
    }
    // An empty file is accepted because appendResult writes the header before the first row.
    if (size == 0 || isHeader(first, questions)) return ExitStatus::Done;
    diagnostics.error(notHeader(path, questions));
    return ExitStatus::InputFault;
}

void removeIfEmpty(CommandContext& context, const std::string& path) {
    std::unique_ptr<File> file;
    std::uint64_t size = 1;
    if (context.files.openWaiting(path, LockKind::Exclusive, false, file) != 0) return;
    // The size is read under the lock: a row appended by another sitting in the meantime keeps the
    // file.
    if (file->size(size) == 0 && size == 0) (void)context.files.remove(path);
    (void)file->close();
}

ExitStatus appendResult(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                        int questions, const std::string& row) {
    std::unique_ptr<File> file;
    int e = context.files.openWaiting(path, LockKind::Exclusive, true, file);
    std::uint64_t size = 0;
    if (e == 0) e = file->size(size);
    std::string bytes;
    bool written = false;
    // A new or empty file gets header and row in the same write.
    if (e == 0 && size == 0) bytes = csvRow(resultsHeader(questions));
    if (e == 0 && size > 0) {
        std::string first;
        e = readFirstLine(*file, size, first);
        if (e == 0 && !isHeader(first, questions)) {
            diagnostics.error(notHeader(path, questions));
            return ExitStatus::InputFault;
        }
        // The file's end: the same row there is this hand-in's, written by an attempt whose sync failed.
        std::string tail(static_cast<std::size_t>(std::min<std::uint64_t>(size, row.size())), '\0');
        std::size_t got = 0;
        if (e == 0) e = file->readAt(size - tail.size(), std::span<char>(tail.data(), tail.size()), got);
        // Nothing is written for a row already there, but the sync below still runs and can finish
        // the earlier attempt. If the last line lacks its line end, one is put before the row,
        // which would otherwise join that line.
        if (e == 0 && tail == row)
            bytes = "", written = true;
        else if (e == 0 && tail.back() != '\n')
            bytes = "\r\n";
    }
    if (!written) bytes += row;
    // One write, so that a reader holding no lock meets no line in two pieces.
    if (e == 0 && !bytes.empty()) {
        // The offset is the size read under this lock, so the row lands after the rows of other
        // sittings.
        e = file->writeAt(size, std::span<const char>(bytes.data(), bytes.size()));
        // A row not written whole is cut back under the same lock: the file never keeps part of a line.
        if (e != 0) (void)file->truncate(size);
    }
    if (e == 0) e = file->sync();
    if (e == 0 && size == 0) e = context.files.syncDirectory(path);  // the new file's name is durable too
    if (file) {
        // Closing can report a failure of its own, which counts unless an earlier error is already
        // held.
        const int closed = file->close();
        if (e == 0) e = closed;
    }
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        return ExitStatus::FileUnusable;
    }
    return ExitStatus::Done;
}

}  // namespace marvent
