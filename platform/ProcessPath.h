#ifndef PLATFORM_PROCESSPATH_H
#define PLATFORM_PROCESSPATH_H

#include "platform/OsStatus.h"

#include <string>

namespace CorvaneSpace {
namespace platform {

// The absolute native path of the running program's executable (not of a
// library that it loaded), whatever its length.
OsStatus executablePath(std::string& path);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
