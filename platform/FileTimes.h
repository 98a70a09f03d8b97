#ifndef PLATFORM_FILETIMES_H
#define PLATFORM_FILETIMES_H

#include "platform/OsStatus.h"

#include <cstdint>
#include <string>

namespace CorvaneSpace {
namespace platform {

// The last-write time of a file or folder, in whole calendar seconds (UTC),
// following links.
OsStatus lastWriteTime(const std::string& libraryPath, std::int64_t& seconds);

// Sets the last-access and last-write times of a file or folder to one
// moment (whole calendar seconds, UTC), following links. Linux keeps no
// settable creation time, so that time cannot be set here. Fails without
// changing anything when the path is missing or the caller may not set it.
OsStatus setFileTimes(const std::string& libraryPath, std::int64_t seconds);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
