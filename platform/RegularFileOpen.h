#ifndef PLATFORM_REGULARFILEOPEN_H
#define PLATFORM_REGULARFILEOPEN_H

#include "platform/FileIdentity.h"
#include "platform/OsStatus.h"

#include <cstdint>
#include <string>

namespace CorvaneSpace {
namespace platform {

// Shared by InputFile and OutputFile: opens a library path with the given
// open(2) access flags (O_CREAT allowed) and keeps the descriptor only when
// it refers to a regular file. Opening is non-blocking, so a FIFO without a
// partner fails at once instead of hanging; the descriptor handed out is
// blocking again. On failure fd stays -1.
struct OpenedRegularFile {
    int fd = -1;
    std::uint64_t size = 0;
    FileIdentity identity;
};
OsStatus openRegularFile(const std::string& libraryPath, int accessFlags, OpenedRegularFile& opened);

// Closes a descriptor once; EINTR still means it is closed (Linux).
OsStatus closeDescriptor(int fd, const std::string& libraryPath);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
