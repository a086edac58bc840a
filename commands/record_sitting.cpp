/*
 * Puts a finished sitting into the question file by reading the file afresh, checking it and
 * replacing it whole. The lock is taken first and stays held in q.file until the replacement, so
 * the questions compared and the grade record looked for are those of the very file that is
 * replaced. Every refusal comes before replaceQuestionFile, the one call that writes. The failures
 * of the file system travel as errno values in one variable, and a later step runs only while it
 * is 0.
 */
#include "commands/record_sitting.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include "codepage/file_text.h"
#include "commands/question_file.h"
#include "quiz/quiz_codec.h"

namespace marvent {

namespace {

// Other sittings hold the lock for milliseconds; the console program holds it for as long as an action
// runs, and then the sitting is not kept waiting.
constexpr auto kLockPatience = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

// The deadline is looked at after an attempt, so the file is tried at least once. Only EWOULDBLOCK
// is tried again, every 20 ms for 2 s, about 100 attempts; any other result, success included,
// returns at once. When time runs out the caller gets EWOULDBLOCK itself.
int openExclusive(CommandContext& context, const std::string& realPath, std::unique_ptr<File>& file) {
    const auto deadline = std::chrono::steady_clock::now() + kLockPatience;
    for (;;) {
        const int e = context.files.openExisting(realPath, LockKind::Exclusive, file);
        if (e != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) return e;
        std::this_thread::sleep_for(kLockRetry);
    }
}

int readWhole(File& file, std::string& bytes) {
    std::uint64_t size = 0;
    if (int e = file.size(size)) return e;
    bytes.resize(size);
    std::size_t got = 0;
    if (int e = file.readAt(0, std::span<char>(bytes.data(), bytes.size()), got)) return e;
    // A read may give fewer bytes than the size promised; the padding left by the first resize
    // must not reach the decoder.
    bytes.resize(got);
    return 0;
}

}  // namespace

bool sameQuestions(const Quiz& a, const Quiz& b) {
    if (a.questions.size() != b.questions.size()) return false;
    for (std::size_t i = 0; i < a.questions.size(); ++i) {
        const Question &x = a.questions[i], &y = b.questions[i];
        if (x.lines != y.lines || x.answer != y.answer || x.reference != y.reference ||
            x.masterNumber != y.masterNumber)
            return false;
    }
    return true;
}

std::string gradeRecordPresent(const std::string& path, const QuizHeader& header) {
    std::string name = header.studentName;
    // For a name of spaces only, find_last_not_of gives npos, and npos + 1 is 0, so the whole name
    // goes and the message says "a student".
    name.erase(name.find_last_not_of(' ') + 1);
    return path + " holds the grade record of " +
           (name.empty() ? std::string("a student")
                         : std::string(1, '\'').append(fileTextToUtf8(name)).append("'")) +
           " already; clear it with the menu's ZERO OUT item, or give --replace";
}

ExitStatus recordSitting(CommandContext& context, Diagnostics& diagnostics, const std::string& path,
                         const SittingRecord& s) {
    OpenQuestionFile q;
    q.path = path;
    int e = context.files.resolve(path, q.realPath);  // a symbolic link followed once, as every command does
    if (e == 0) e = openExclusive(context, q.realPath, q.file);
    if (e == 0) e = readWhole(*q.file, q.bytes);
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        return fileFailureStatus(e);
    }
    q.quiz = decodeQuiz(q.bytes);
    // The lengths must agree because the loop below takes answer i for question i.
    if (!sameQuestions(q.quiz, s.begun) || s.answers.size() != q.quiz.questions.size()) {
        diagnostics.error(path +
                          ": the questions changed while the test was taken; the sitting is not recorded");
        return ExitStatus::InputFault;
    }
    if (q.quiz.header.hasGradeRecord() && !s.replace) {
        diagnostics.error(gradeRecordPresent(path, q.quiz.header));
        return ExitStatus::InputFault;
    }
    Quiz changed = q.quiz;
    for (std::size_t i = 0; i < changed.questions.size(); ++i)
        changed.questions[i].studentAnswer = s.answers.substr(i, 1);
    changed.header.studentName = s.name.substr(0, 25);
    // The name field is kept at 25 bytes: "ANN" is stored with 22 spaces after it, which
    // gradeRecordPresent takes off again.
    changed.header.studentName.resize(25, ' ');
    changed.header.gradeCount = static_cast<std::int16_t>(changed.questions.size());
    changed.header.gradeValue = static_cast<std::int16_t>(s.right);
    return replaceQuestionFile(context, diagnostics, q, encodeQuiz(changed));
}

}  // namespace marvent
