#include "platform/Clock.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>

#include <time.h>
#include <unistd.h>

namespace CorvaneSpace {
namespace platform {
namespace {

// Seconds since boot at which this process started, from /proc/self/stat
// (field 22, in clock ticks); -1 when it cannot be read.
double processStartSinceBoot() {
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    // The command name (field 2) may hold blanks; fields after it follow ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return -1.0;
    }
    std::size_t pos = close + 2;  // start of field 3
    // Each pass skips one field, so 19 passes lead from field 3 to the start of field 22.
    for (int field = 3; field < 22 && pos < stat.size(); ++field) {
        pos = stat.find(' ', pos);
        if (pos == std::string::npos) {
            return -1.0;
        }
        ++pos;
    }
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (pos >= stat.size() || ticksPerSecond <= 0) {
        return -1.0;
    }
    // With 100 ticks per second, a field of 5000 gives 50.0 seconds.
    return std::stod(stat.substr(pos, stat.find(' ', pos) - pos)) / static_cast<double>(ticksPerSecond);
}

// Fallback start: the moment the library was loaded.
const std::chrono::steady_clock::time_point loadTime = std::chrono::steady_clock::now();

std::int64_t clockShift = 0;

}  // namespace

void setClockShift(std::int64_t seconds) {
    clockShift = seconds;
}

std::int64_t calendarSeconds() {
    return static_cast<std::int64_t>(::time(nullptr)) + clockShift;
}

bool toLocalTime(std::int64_t seconds, std::tm& out) {
    const time_t t = static_cast<time_t>(seconds);
    std::tm result{};
    if (localtime_r(&t, &result) == nullptr) {
        return false;
    }
    // Written only on success, so a failed conversion leaves the caller's value alone.
    out = result;
    return true;
}

bool fromLocalTime(std::tm local, std::int64_t& seconds) {
    // The result -1 is also a real time, one second before the epoch, so errno, cleared first,
    // tells failure apart. mktime normalises its argument, here the by-value copy.
    errno = 0;
    const time_t t = mktime(&local);
    if (t == static_cast<time_t>(-1) && errno != 0) {
        return false;
    }
    seconds = static_cast<std::int64_t>(t);
    return true;
}

LocalTimeMs localTimeWithMilliseconds() {
    LocalTimeMs reading;
    timespec now{};
    if (clock_gettime(CLOCK_REALTIME, &now) != 0) {
        return reading;
    }
    now.tv_sec += static_cast<time_t>(clockShift);
    if (localtime_r(&now.tv_sec, &reading.fields) == nullptr) {
        return reading;
    }
    reading.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    reading.valid = true;
    return reading;
}

std::int64_t millisecondsSinceProcessStart() {
    // The start never changes, so it is read once, at the first call.
    static const double startSinceBoot = processStartSinceBoot();
    timespec boot{};
    // CLOCK_BOOTTIME counts from boot and includes suspended time, which makes it comparable with
    // the start read from /proc.
    if (startSinceBoot >= 0.0 && clock_gettime(CLOCK_BOOTTIME, &boot) == 0) {
        const double nowSinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) / 1e9;
        if (nowSinceBoot >= startSinceBoot) {
            return static_cast<std::int64_t>((nowSinceBoot - startSinceBoot) * 1000.0);
        }
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - loadTime)
        .count();
}

}  // namespace platform
}  // namespace CorvaneSpace
