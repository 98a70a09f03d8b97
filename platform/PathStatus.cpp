#include "platform/PathStatus.h"

#include "platform/OsStatus.h"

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
    // The status as the system answers it: it follows links, so a link whose
    // target is missing does not exist, and only a folder may stand before a
    // trailing separator ("f.txt/" fails with ENOTDIR).
    struct stat status {};
    if (retryOnInterrupt([&] { return ::stat(native.path.c_str(), &status); }) != 0) {
        return PathKind::Missing;
    }
    // Whether the path itself is a link. lstat("link/") follows the link, so
    // it looks at the path without its trailing separators.
    std::string path = native.path;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat linkStatus {};
    if (retryOnInterrupt([&] { return ::lstat(path.c_str(), &linkStatus); }) != 0) {
        return PathKind::Missing;
    }
    if (S_ISDIR(status.st_mode)) {
        return S_ISLNK(linkStatus.st_mode) ? PathKind::Other : PathKind::Folder;
    }
    return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

}  // namespace platform
}  // namespace CorvaneSpace
