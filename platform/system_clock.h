#pragma once

#include "console/services.h"

namespace marvent {

// The time of day from the system's local clock, in hundredths of a second.
class SystemClock : public Clock {
  public:
    float secondsSinceMidnight() override;
};

}  // namespace marvent
