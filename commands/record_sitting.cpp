/*
 * Writes one finished sitting into the question file. recordSitting reads the file under an
 * exclusive lock, compares it with the questions the sitting began with, refuses an unwanted
 * overwrite, and replaces the file from a changed copy of the quiz. The lock is held from the read
 * to the replace, so nothing that honours it can change the questions in between.
 */
#include "commands/record_sitting.h"

#include "codepage/file_text.h"
#include "commands/question_file.h"
#include "quiz/quiz_codec.h"

namespace marvent {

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
    // The name is padded with spaces. For one of spaces alone find_last_not_of gives npos, and
    // npos + 1 wraps to 0, so all of it is erased and "a student" is said instead.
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
    // Other sittings hold the lock for milliseconds; the console program holds it for as long as an action
    // runs, and then the sitting is not kept waiting.
    if (e == 0) e = readQuestionBytes(context.files, q, LockKind::Exclusive, LockWait::Briefly);
    if (e != 0) {
        diagnostics.error(fileFailure(path, e));
        return fileFailureStatus(e);
    }
    q.quiz = decodeQuiz(q.bytes);
    // The length test also guards the substr calls below, which take one answer byte for each
    // question.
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
    // The field is exactly 25 bytes: a longer name is cut, and "ANN" gets 22 spaces after it.
    changed.header.studentName = s.name.substr(0, 25);
    changed.header.studentName.resize(25, ' ');
    changed.header.gradeCount = static_cast<std::int16_t>(changed.questions.size());
    changed.header.gradeValue = static_cast<std::int16_t>(s.right);
    return replaceQuestionFile(context, diagnostics, q, encodeQuiz(changed));
}

}  // namespace marvent
