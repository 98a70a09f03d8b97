/*
 * Creates or opens a file for writing without emptying it, so a caller can compare identity() and
 * then call truncate() before write(). Without truncate(), old bytes beyond the newly written ones
 * remain. On a closed object truncate() and write() fail with EBADF, while close() succeeds and
 * does nothing.
 */
#include "platform/OutputFile.h"

#include "platform/RegularFileOpen.h"

#include <fcntl.h>
#include <unistd.h>

namespace CorvaneSpace {
namespace platform {

OutputFile::~OutputFile() {
    // The status is dropped here; call close() directly to learn of a failure.
    close();
}

OsStatus OutputFile::open(const std::string& libraryPath) {
    close();
    OpenedRegularFile opened;
    OsStatus status = openRegularFile(libraryPath, O_WRONLY | O_CREAT, opened);
    if (!status.ok()) {
        return status;
    }
    fd_ = opened.fd;
    identity_ = opened.identity;
    path_ = libraryPath;
    return OsStatus();
}

OsStatus OutputFile::truncate() {
    if (fd_ < 0) {
        return OsStatus::fromErrno("ftruncate", path_, EBADF);
    }
    // ftruncate() leaves the file position alone, so emptying belongs before the first write;
    // later, the next write would leave a gap of zero bytes at the start.
    if (retryOnInterrupt([&] { return ::ftruncate(fd_, 0); }) != 0) {
        return OsStatus::fromErrno("ftruncate", path_, errno);
    }
    return OsStatus();
}

OsStatus OutputFile::write(const char* data, std::size_t length) {
    if (fd_ < 0) {
        return OsStatus::fromErrno("write", path_, EBADF);
    }
    // data[0, written) is in the file; a short write goes on with the rest.
    std::size_t written = 0;
    // If 4096 of 10000 bytes are taken, the next call sends 5904 from data + 4096.
    while (written < length) {
        const ssize_t n = retryOnInterrupt([&] { return ::write(fd_, data + written, length - written); });
        if (n < 0) {
            return OsStatus::fromErrno("write", path_, errno);
        }
        // A result of 0 makes no progress and could repeat forever, so it counts as an I/O error.
        if (n == 0) {
            return OsStatus::fromErrno("write", path_, EIO);
        }
        written += static_cast<std::size_t>(n);
    }
    return OsStatus();
}

OsStatus OutputFile::close() {
    if (fd_ < 0) {
        return OsStatus();
    }
    const int fd = fd_;
    fd_ = -1;
    return closeDescriptor(fd, path_);
}

}  // namespace platform
}  // namespace CorvaneSpace
