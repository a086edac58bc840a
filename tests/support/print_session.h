// Sessions of the print run: the way from the menu to the run, and the printer bytes of the test and of
// the answer key taken apart at the paper prompt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/menu.h"
#include "tests/support/session.h"

namespace marvent::test {

inline const std::string kCrLf = "\r\n";

// What a print run sent: the test (everything up to the paper prompt) and the answer key after it.
struct PrintRun {
    std::string test;
    std::string key;
    int status = 0;
    bool paperPrompt = false;  // the prompt was reached with the whole test at the destination
    bool backInMenu = false;   // the menu came back with the run finished and QUIZ.DAT closed
};

inline Session& choosePrint(Session& s, bool colour = true) {
    return startAndChoose(s, MenuItem::Print, colour);
}

inline bool showsPaperPrompt(const Session& s) {
    return s.text(10, 15, 47) == "WHEN THE PRINTER HAS FINISHED PRINTING THE TEST" &&
           s.text(12, 12, 55) == "POSITION PRINTER PAPER AT TOP OF PAGE AND PRESS ANY KEY";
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
