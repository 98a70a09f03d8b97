#include "platform/OsStatus.h"

#include <cstring>

namespace CorvaneSpace {
namespace platform {

OsStatus OsStatus::fromErrno(const char* operation, const std::string& path, int error) {
    char buffer[256];
    // The GNU form returns a pointer that may or may not point into buffer.
    const char* reason = strerror_r(error, buffer, sizeof buffer);
    return OsStatus(std::string(operation) + " " + path + ": " + reason);
}

}  // namespace platform
}  // namespace CorvaneSpace
