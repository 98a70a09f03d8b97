/*
 * Opens a path and checks the file's kind on the descriptor itself, so the size and identity
 * handed out belong to the file that was opened, even if the path is replaced meanwhile. A failure
 * after the open closes the descriptor before returning, and the caller's record is filled only
 * once the checks have passed.
 */
#include "platform/RegularFileOpen.h"

#include "platform/PathStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace CorvaneSpace {
namespace platform {

OsStatus openRegularFile(const std::string& libraryPath, int accessFlags, OpenedRegularFile& opened) {
    opened = OpenedRegularFile();
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return OsStatus::fromErrno("open", libraryPath, ENOENT);
    }
    const int flags = accessFlags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int fd = retryOnInterrupt([&] { return ::open(native.path.c_str(), flags, 0666); });
    if (fd < 0) {
        return OsStatus::fromErrno("open", libraryPath, errno);
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // Saved first, since close may overwrite errno.
        const int error = errno;
        ::close(fd);
        return OsStatus::fromErrno("fstat", libraryPath, error);
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode)) {
            return OsStatus::fromErrno("open", libraryPath, EISDIR);
        }
        return OsStatus::failure("open " + libraryPath + ": not a regular file");
    }
    // Clears O_NONBLOCK alone; other status flags, such as O_APPEND, stay as opened.
    const int statusFlags = ::fcntl(fd, F_GETFL);
    if (statusFlags < 0 || ::fcntl(fd, F_SETFL, statusFlags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return OsStatus::fromErrno("fcntl", libraryPath, error);
    }
    opened.fd = fd;
    opened.size = static_cast<std::uint64_t>(status.st_size);
    opened.identity.device = static_cast<std::uint64_t>(status.st_dev);
    opened.identity.inode = static_cast<std::uint64_t>(status.st_ino);
    return OsStatus();
}

OsStatus closeDescriptor(int fd, const std::string& libraryPath) {
    // No retry on EINTR: the number may already belong to a file that another thread has just
    // opened.
    if (::close(fd) != 0 && errno != EINTR) {
        return OsStatus::fromErrno("close", libraryPath, errno);
    }
    return OsStatus();
}

}  // namespace platform
}  // namespace CorvaneSpace
