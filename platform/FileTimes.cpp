/*
 * Reads and sets file times by path through stat and utimensat, after mapping the library path;
 * both work in whole seconds, so the fraction is lost on reading and zero on writing.
 */
#include "platform/FileTimes.h"

#include "platform/PathStatus.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace CorvaneSpace {
namespace platform {

OsStatus lastWriteTime(const std::string& libraryPath, std::int64_t& seconds) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return OsStatus::fromErrno("stat", libraryPath, ENOENT);
    }
    struct stat status {};
    if (retryOnInterrupt([&] { return ::stat(native.path.c_str(), &status); }) != 0) {
        return OsStatus::fromErrno("stat", libraryPath, errno);
    }
    seconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    return OsStatus();
}

OsStatus setFileTimes(const std::string& libraryPath, std::int64_t seconds) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return OsStatus::fromErrno("utimensat", libraryPath, ENOENT);
    }
    // Zero initialisation matters: tv_nsec stays 0, so both times are set to the exact second
    // given.
    struct timespec times[2] = {};
    times[0].tv_sec = static_cast<time_t>(seconds);  // last access
    times[1].tv_sec = static_cast<time_t>(seconds);  // last write
    // AT_FDCWD resolves a relative path against the current folder, and flag 0 makes the call
    // follow links.
    if (retryOnInterrupt([&] { return ::utimensat(AT_FDCWD, native.path.c_str(), times, 0); }) != 0) {
        return OsStatus::fromErrno("utimensat", libraryPath, errno);
    }
    return OsStatus();
}

}  // namespace platform
}  // namespace CorvaneSpace
