/*
 * Reads the running program's path from the /proc/self/exe link, enlarging the buffer until the
 * answer surely fits.
 */
#include "platform/ProcessPath.h"

#include <vector>

#include <unistd.h>

namespace CorvaneSpace {
namespace platform {

OsStatus executablePath(std::string& path) {
    static const char kSelf[] = "/proc/self/exe";
    static const std::size_t kLongestPath = std::size_t{1} << 20;
    // readlink does not say how long the target is; grow until it fits.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = retryOnInterrupt([&] { return ::readlink(kSelf, buffer.data(), buffer.size()); });
        if (length < 0) {
            return OsStatus::fromErrno("readlink", kSelf, errno);
        }
        // A full buffer may hold a cut-off target, so only a smaller length counts: a 256-byte
        // path is read again with 512. readlink writes no terminating null, hence the explicit
        // length.
        if (static_cast<std::size_t>(length) < buffer.size()) {
            path.assign(buffer.data(), static_cast<std::size_t>(length));
            return OsStatus();
        }
        if (buffer.size() >= kLongestPath) {
            return OsStatus::fromErrno("readlink", kSelf, ENAMETOOLONG);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace platform
}  // namespace CorvaneSpace
