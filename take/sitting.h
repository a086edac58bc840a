// A student's sitting of the test at the keyboard: the name, one question per screen, the overview of the
// answers and the hand-in. Nothing is written here: the hand-in is the caller's, and F10, a break or an
// end asked for from outside leaves at once with nothing handed in.
#pragma once

#include <functional>
#include <string>

#include "console/console.h"
#include "quiz/question.h"

namespace marvent {

struct Program;

inline constexpr int kNameLength = 25;  // what the grade record holds

struct Sitting {
    explicit Sitting(const Quiz& q) : quiz(q), answers(q.questions.size(), ' ') {}
    const Quiz& quiz;  // the questions as read when the sitting began
    std::string name;  // UTF-8 as typed (NFC), 1 to 25 characters, no blank at either end
    // The name in the file's bytes for the grade record: each character the code page lacks folded (a
    // letter to its nearest, "?" where nothing folds it), at most kNameLength bytes.
    std::string fileName;
    bool fileNameCut = false;  // the folded name was longer than the record holds
    std::string answers;       // one byte per question: 'A' to 'E', or ' ' for none
    int questions() const { return static_cast<int>(answers.size()); }
    int answered() const;
};

// What the hand-in came to, for the closing screen.
struct HandInOutcome {
    bool handedIn = false;  // the answers are stored
    int right = 0;
    // Why they are not stored, or what else went wrong once they were; upper case, for the screen.
    std::string problem;
    // Something the student should know once they are stored (the name as the record holds it).
    std::string note;
    int status = 0;  // the exit status of the sitting once handed in
};
using HandIn = std::function<HandInOutcome(const Sitting&)>;

struct SittingOptions {
    bool showScore = false;  // "12 OF 20 RIGHT" after the hand-in
    int minutes = 0;         // the time limit from the name on; 0 for none
    bool kiosk = false;      // Ctrl+C at the name does not leave (take/kiosk.h)
};

// Exit statuses of a sitting that ended before it was handed in.
inline constexpr int kLeftWithF10 = 1, kLeftOnBreak = 130, kLeftOnTerminate = 143, kLeftOnHangup = 129;

// The ends of a sitting before hand-in, as the F10 trap and the signals name them: a sitting runs no
// trampoline, so these only tell the ends apart where runSitting catches the continuation.
void leaveOnF10(Program&);
void leaveOnBreak(Program&);
void leaveOnTerminate(Program&);
void leaveOnHangup(Program&);

// Runs the sitting from the name to the closing screen; the exit status: that of the hand-in, or one of
// the statuses above.
int runSitting(Console& c, Sitting& sitting, const SittingOptions& options, const HandIn& handIn);

}  // namespace marvent
