// Sessions of the print run: a question file built from its questions, the way from the menu to the run,
// and the printer bytes of the test and of the answer key taken apart at the paper prompt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/session.h"

namespace marvent::test {

inline const std::string kCrLf = "\r\n";

struct Question {
    std::vector<std::string> lines;
    char answer = 'A';
    std::int16_t master = 0;
};

// Question n with eight distinct lines, answer A to E in turn and master number n.
inline Question numberedQuestion(int n) {
    Question q;
    for (int k = 1; k <= 8; ++k) q.lines.push_back("Q" + std::to_string(n) + " LINE " + std::to_string(k));
    q.answer = static_cast<char>('A' + (n - 1) % 5);
    q.master = static_cast<std::int16_t>(n);
    return q;
}

inline std::vector<Question> numberedQuestions(int count) {
    std::vector<Question> qs;
    for (int n = 1; n <= count; ++n) qs.push_back(numberedQuestion(n));
    return qs;
}

// Header, the questions from record 2 on and, unless `withEnd` is false, the end record behind them.
inline std::string quizFile(const std::vector<Question>& qs, bool withEnd = true) {
    const auto end = static_cast<std::int16_t>(qs.size() + 2);
    std::string file = headerRecord(withEnd ? end : 0);
    for (const Question& q : qs) file += questionRecord(q.lines, q.answer, q.master);
    if (withEnd) file += endOfListRecord(end);
    return file;
}

// What a print run sent: the test (everything up to the paper prompt) and the answer key after it.
struct PrintRun {
    std::string test;
    std::string key;
    int status = 0;
    bool paperPrompt = false;  // the prompt was reached with the whole test at the destination
    bool backInMenu = false;   // the menu came back with the run finished and QUIZ.DAT closed
};

inline Session& choosePrint(Session& s, bool colour = true) {
    return s.start(colour).key(kDown).key(kDown).key(kDown).key(kEnter);
}

inline bool showsPaperPrompt(const Session& s) {
    return s.text(10, 15, 47) == "WHEN THE PRINTER HAS FINISHED PRINTING THE TEST" &&
           s.text(12, 12, 55) == "POSITION PRINTER PAPER AT TOP OF PAGE AND PRESS ANY KEY";
}

inline bool showsMainMenu(const Session& s) {
    return s.text(6, 24, 29) == " APPEND QUESTIONS AND ANSWERS";
}

// One print run from the menu on `file` (none: no QUIZ.DAT), with `subject` typed and `paperKey` pressed.
inline PrintRun printRun(const std::optional<std::string>& file, const std::string& subject,
                         Key paperKey = Key::character(' ')) {
    Session s;
    if (file) s.writeFile("QUIZ.DAT", *file);
    PrintRun run;
    choosePrint(s).line(subject);
    s.then([&](Session& s) {
        run.test = s.printer.bytes;
        run.paperPrompt = showsPaperPrompt(s) && s.printer.flushed == s.printer.bytes && s.printer.runs == 0;
    });
    s.key(paperKey);
    s.then([&](Session& s) {
        run.key = s.printer.bytes.substr(run.test.size());
        run.backInMenu = showsMainMenu(s) && s.printer.runs == 1 && s.printer.flushed == s.printer.bytes &&
                         !s.program().records.quizFileOpen();
    });
    run.status = s.run();
    return run;
}

}  // namespace marvent::test
