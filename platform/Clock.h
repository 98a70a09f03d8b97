#ifndef PLATFORM_CLOCK_H
#define PLATFORM_CLOCK_H

#include <cstdint>
#include <ctime>

namespace CorvaneSpace {
namespace platform {

// Calendar time in whole seconds since the epoch, 64 bits wide.
std::int64_t calendarSeconds();

// Converts calendar seconds to local time. Returns false (and leaves out
// unchanged) when the time cannot be represented.
bool toLocalTime(std::int64_t seconds, std::tm& out);

// Converts a local broken-down time back to calendar seconds; false on failure.
bool fromLocalTime(std::tm local, std::int64_t& seconds);

// One reading of the local clock, broken down, with milliseconds.
struct LocalTimeMs {
    std::tm fields{};      // year, month, day, hour, minute, second as in std::tm
    int milliseconds = 0;  // 0 to 999
    bool valid = false;    // false when the clock could not be read
};
LocalTimeMs localTimeWithMilliseconds();

// Moves every reading of the calendar clock above (calendarSeconds and
// localTimeWithMilliseconds) by this many seconds, so that a test can make
// days pass; 0, the start value, is the system's clock. The time since the
// process started is not moved.
void setClockShift(std::int64_t seconds);

// Milliseconds elapsed since this process started (wall time, not CPU time).
std::int64_t millisecondsSinceProcessStart();

}  // namespace platform
}  // namespace CorvaneSpace

#endif
