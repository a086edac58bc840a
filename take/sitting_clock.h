// The time limit of a sitting, from the moment the name is entered: the time left in row 24 of every
// screen, a line at five and at one minute left (where the limit is longer), and the end, which throws
// TimeIsUp out of the key wait it comes in.
#pragma once

#include "console/console.h"

namespace marvent {

struct TimeIsUp {};

class SittingClock {
  public:
    // Starts now; shown and kept while armed.
    SittingClock(Console& c, int minutes);
    ~SittingClock() { disarm(); }
    SittingClock(const SittingClock&) = delete;
    SittingClock& operator=(const SittingClock&) = delete;

    // Every key wait shows the time left and ends when it is up (the clock runs on while disarmed).
    void arm();
    void disarm();

  private:
    double tick();
    double elapsed();

    Console& c_;
    double limit_;
    double elapsed_ = 0;
    float last_;
};

}  // namespace marvent
