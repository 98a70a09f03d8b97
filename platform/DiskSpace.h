#ifndef PLATFORM_DISKSPACE_H
#define PLATFORM_DISKSPACE_H

#include "platform/OsStatus.h"

#include <cstdint>
#include <string>

namespace CorvaneSpace {
namespace platform {

// The free bytes of the volume that holds a path ("C:" is the root's
// volume): all free blocks, those reserved for the superuser included, not
// only the ones free to the caller.
OsStatus volumeFreeBytes(const std::string& libraryPath, std::uint64_t& bytes);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
