/*
 * Counts down the time of a sitting from within the console's key wait. arm() hangs tick() on the
 * console; each tick adds up the time passed, writes the time left and returns the seconds until
 * the next one. The hook holds this object's address, so it must be taken off before the object
 * goes.
 */
#include "take/sitting_clock.h"

#include <cmath>
#include <cstdio>

#include "take/take_screen.h"

namespace marvent {

namespace {

constexpr int kClockRow = 24;

std::string minutesAndSeconds(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    return text;
}

}  // namespace

SittingClock::SittingClock(Console& c, int minutes)
    : c_(c), limit_(60.0 * minutes), last_(c.secondsSinceMidnight()) {}

void SittingClock::arm() {
    c_.tick = [this] { return tick(); };
}

void SittingClock::disarm() {
    c_.tick = nullptr;
}

double SittingClock::elapsed() {
    const float now = c_.secondsSinceMidnight();
    double step = now - last_;
    // From 86399 to 1 the step is -86398, which becomes 2.
    if (step < 0) step += 86400.0;  // past midnight
    last_ = now;
    return elapsed_ += step;
}

double SittingClock::tick() {
    const double left = limit_ - elapsed();
    if (left <= 0) {
        disarm();
        throw TimeIsUp{};
    }
    // Rounded up, so 0:00 is never shown.
    const int shown = static_cast<int>(std::ceil(left));
    std::string line = "TIME LEFT " + minutesAndSeconds(shown);
    if (shown <= 60 && limit_ > 60)
        line += "      ONLY 1 MINUTE LEFT";
    else if (shown <= 300 && limit_ > 300)
        line += "      ONLY 5 MINUTES LEFT";
    line.resize(70, ' ');
    const int row = c_.screen().cursorRow(), column = c_.screen().cursorColumn();
    writeText(c_, kClockRow, 5, line);
    c_.moveTo(row, column);
    // Again when the shown second changes.
    return left - std::floor(left) + 0.001;
}

}  // namespace marvent
