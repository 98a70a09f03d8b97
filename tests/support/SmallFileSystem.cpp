/*
 * Mounts a size-limited tmpfs, fills it through one filler file and detaches it on destruction.
 * The constructor records a refused mount instead of throwing, and only a successful mount is
 * undone.
 */
#include "support/SmallFileSystem.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace cvntest {

SmallFileSystem::SmallFileSystem(const std::string& folder, std::size_t bytes, std::size_t inodes)
    : folder_(folder) {
    std::error_code ignored;
    // An error here is dropped because mounting on a missing folder fails below and is reported
    // there.
    fs::create_directories(folder_, ignored);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
    if (inodes != 0) {
        options += ",nr_inodes=" + std::to_string(inodes);
    }
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        // Saved at once, as the string building below may change errno.
        const int error = errno;
        notPermitted_ = error == EPERM || error == EACCES;
        failure_ = "cannot mount a tmpfs on " + folder_ + ": " + std::strerror(error);
        return;
    }
    mounted_ = true;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) {
        ::umount2(folder_.c_str(), MNT_DETACH);
    }
}

bool SmallFileSystem::fill() {
    const std::string filler = folder_ + "/filler";
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    const std::vector<char> chunk(64 * 1024, 'f');
    bool full = false;
    // A short write is progress, not the end: with 100 KiB free, 64 and then 36 KiB are written,
    // and the next write fails with ENOSPC, which alone counts as full.
    for (;;) {
        const ssize_t n = ::write(fd, chunk.data(), chunk.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            full = n < 0 && errno == ENOSPC;
            break;
        }
    }
    ::close(fd);
    return full;
}

void SmallFileSystem::makeRoom() { ::unlink((folder_ + "/filler").c_str()); }

}  // namespace cvntest
