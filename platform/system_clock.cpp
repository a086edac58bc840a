/*
 * Converts the system's real time to local seconds since midnight.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace marvent {

float SystemClock::secondsSinceMidnight() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    // Cut, not rounded: 129,999,999 ns gives 12, so 01:00:00 becomes 3600.12.
    const long hundredths = ts.tv_nsec / 10000000;
    return static_cast<float>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) +
           static_cast<float>(hundredths) / 100.0f;
}

}  // namespace marvent
