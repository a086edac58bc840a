// A kiosk: sittings one after another at one keyboard, for a room whose students take turns or a student
// account whose login program it is. F10, Ctrl+C and the signals that would end or stop a program do not
// leave: F10 during a sitting leaves it with nothing handed in and the next student's name screen comes,
// as it does after a hand-in; F10 at the name screen asks for the teacher's code, and only that code ends
// the kiosk (three wrong codes, and the code screen waits a while before it takes another).
#pragma once

#include <functional>
#include <string_view>

#include "take/sitting.h"

namespace marvent {

inline constexpr int kWrongCodesBeforePause = 3;
inline constexpr float kWrongCodePause = 30.0f;

struct Kiosk {
    // The questions of the next sitting (a version drawn for each student).
    std::function<const Quiz&()> nextQuiz;
    std::function<bool(std::string_view)> codeMatches;
};

// Runs until the teacher's code is typed (status 0) or the end is asked for from outside (SIGTERM or
// SIGHUP: their statuses).
int runKiosk(Console& c, const Kiosk& kiosk, const SittingOptions& options, const HandIn& handIn);

}  // namespace marvent
