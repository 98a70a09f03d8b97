/*
 * Wraps one read descriptor: open() takes descriptor, size and identity from openRegularFile,
 * read() advances the position, and close() or the destructor gives the descriptor back. fd_ alone
 * says whether the object is open; size, identity and path keep their last values after close().
 */
#include "platform/InputFile.h"

#include "platform/RegularFileOpen.h"

#include <fcntl.h>
#include <unistd.h>

namespace CorvaneSpace {
namespace platform {

InputFile::~InputFile() {
    close();
}

OsStatus InputFile::open(const std::string& libraryPath) {
    // An object can be reused; a failed open still closes the previous file.
    close();
    OpenedRegularFile opened;
    OsStatus status = openRegularFile(libraryPath, O_RDONLY, opened);
    if (!status.ok()) {
        return status;
    }
    fd_ = opened.fd;
    size_ = opened.size;
    identity_ = opened.identity;
    path_ = libraryPath;
    return OsStatus();
}

OsStatus InputFile::read(char* buffer, std::size_t capacity, std::size_t& count) {
    count = 0;
    if (fd_ < 0) {
        return OsStatus::fromErrno("read", path_, EBADF);
    }
    const ssize_t n = retryOnInterrupt([&] { return ::read(fd_, buffer, capacity); });
    if (n < 0) {
        return OsStatus::fromErrno("read", path_, errno);
    }
    count = static_cast<std::size_t>(n);
    return OsStatus();
}

OsStatus InputFile::close() {
    if (fd_ < 0) {
        return OsStatus();
    }
    const int fd = fd_;
    // Cleared before closing, whatever closeDescriptor returns, so a later close() does nothing.
    fd_ = -1;
    return closeDescriptor(fd, path_);
}

}  // namespace platform
}  // namespace CorvaneSpace
