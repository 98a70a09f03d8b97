/*
 * Maps a library path to its native form, asks statvfs about the volume behind it and turns the
 * answer into a byte count.
 */
#include "platform/DiskSpace.h"

#include "platform/PathStatus.h"

#include <sys/statvfs.h>

namespace CorvaneSpace {
namespace platform {

OsStatus volumeFreeBytes(const std::string& libraryPath, std::uint64_t& bytes) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return OsStatus::fromErrno("statvfs", libraryPath, ENOENT);
    }
    struct statvfs volume {};
    if (retryOnInterrupt([&] { return ::statvfs(native.path.c_str(), &volume); }) != 0) {
        return OsStatus::fromErrno("statvfs", libraryPath, errno);
    }
    // f_bfree counts blocks of f_frsize bytes: 3,000,000 blocks of 4096 give 12,288,000,000.
    bytes = static_cast<std::uint64_t>(volume.f_bfree) * static_cast<std::uint64_t>(volume.f_frsize);
    return OsStatus();
}

}  // namespace platform
}  // namespace CorvaneSpace
