#include "platform/PathStatus.h"

#include <cerrno>

#include <sys/stat.h>

namespace CorvaneSpace {
namespace platform {

NativePath toNativePath(const std::string& libraryPath) {
    NativePath native;
    std::string path = libraryPath;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    if (path.size() >= 2 && path[1] == ':') {
        if (path[0] == 'C' || path[0] == 'c') {
            const std::string rest = path.substr(2);
            path = (rest.empty() || rest[0] != '/') ? "/" + rest : rest;
        } else {
            native.exists = false;
        }
    }
    native.path = path;
    return native;
}

PathKind pathKind(const std::string& libraryPath) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return PathKind::Missing;
    }
    // lstat("link/") follows the link, so a trailing separator must not
    // turn a link to a folder into a folder.
    std::string path = native.path;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat linkStatus {};
    int rc;
    do {
        rc = lstat(path.c_str(), &linkStatus);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        return PathKind::Missing;
    }
    struct stat status = linkStatus;
    if (S_ISLNK(linkStatus.st_mode)) {
        if (stat(path.c_str(), &status) != 0) {
            return PathKind::Other;  // dangling link
        }
        return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
    }
    if (S_ISDIR(status.st_mode)) {
        return PathKind::Folder;
    }
    return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

}  // namespace platform
}  // namespace CorvaneSpace
