#include "platform/FileSystem.h"

#include "platform/PathStatus.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace CorvaneSpace {
namespace platform {
namespace {

// Path mapping sets no errno, so ENOENT is supplied for a path that has no native form.
OsStatus missingDrive(const char* operation, const std::string& libraryPath) {
    return OsStatus::fromErrno(operation, libraryPath, ENOENT);
}

// The status of a path, through links (follow) or of the path itself.
bool statusOf(const std::string& libraryPath, bool follow, struct stat& status) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return false;
    }
    const char* path = native.path.c_str();
    return retryOnInterrupt([&] { return follow ? ::stat(path, &status) : ::lstat(path, &status); }) == 0;
}

FileIdentity identityFrom(const struct stat& status) {
    FileIdentity identity;
    identity.device = static_cast<std::uint64_t>(status.st_dev);
    identity.inode = static_cast<std::uint64_t>(status.st_ino);
    return identity;
}

}  // namespace

bool nativeFolderPath(const std::string& libraryPath, std::string& native) {
    const NativePath mapped = toNativePath(libraryPath);
    if (!mapped.exists || mapped.path.empty()) {
        return false;
    }
    std::string path = mapped.path;
    // Stopping at one character keeps the root: "C:\logs\\" maps to "/logs//" and ends as "/logs",
    // while "//" ends as "/".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    native = path;
    return true;
}

bool pathExists(const std::string& libraryPath) {
    struct stat status {};
    return statusOf(libraryPath, true, status);
}

bool leadsToFolder(const std::string& libraryPath) {
    struct stat status {};
    return statusOf(libraryPath, true, status) && S_ISDIR(status.st_mode);
}

bool identityOfFile(const std::string& libraryPath, FileIdentity& identity) {
    struct stat status {};
    if (!statusOf(libraryPath, true, status)) {
        return false;
    }
    identity = identityFrom(status);
    return true;
}

bool identityOfEntry(const std::string& libraryPath, FileIdentity& identity) {
    struct stat status {};
    if (!statusOf(libraryPath, false, status)) {
        return false;
    }
    identity = identityFrom(status);
    return true;
}

bool isFileSystemRoot(const std::string& libraryPath) {
    const NativePath mapped = toNativePath(libraryPath);
    if (!mapped.exists) {
        return false;  // no such drive: nothing there to protect or to delete
    }
    std::string native;
    // With the drive known to exist, nativeFolderPath can only refuse an empty path.
    if (!nativeFolderPath(libraryPath, native) || native == "/") {
        return true;  // the empty path would mean the current drive's root
    }
    std::error_code error;
    // canonical() needs the whole path to exist, so a missing path sets error and counts as not
    // the root.
    const std::filesystem::path resolved = std::filesystem::canonical(native, error);
    return !error && resolved == std::filesystem::path("/");
}

OsStatus makeFolder(const std::string& libraryPath) {
    std::string native;
    if (!nativeFolderPath(libraryPath, native)) {
        return missingDrive("mkdir", libraryPath);
    }
    // The process umask still removes bits from 0777: with 022 the folder gets 0755.
    if (retryOnInterrupt([&] { return ::mkdir(native.c_str(), 0777); }) != 0) {
        return OsStatus::fromErrno("mkdir", libraryPath, errno);
    }
    return OsStatus();
}

void makeFolderChain(const std::string& libraryPath) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists) {
        throw std::filesystem::filesystem_error("cannot create directories", std::filesystem::path(libraryPath),
                                                std::make_error_code(std::errc::no_such_file_or_directory));
    }
    std::filesystem::create_directories(std::filesystem::path(native.path));
}

OsStatus removeFolder(const std::string& libraryPath) {
    std::string native;
    if (!nativeFolderPath(libraryPath, native)) {
        return missingDrive("rmdir", libraryPath);
    }
    if (retryOnInterrupt([&] { return ::rmdir(native.c_str()); }) != 0) {
        return OsStatus::fromErrno("rmdir", libraryPath, errno);
    }
    return OsStatus();
}

OsStatus removeFile(const std::string& libraryPath) {
    const NativePath native = toNativePath(libraryPath);
    if (!native.exists || native.path.empty()) {
        return missingDrive("unlink", libraryPath);
    }
    // The path keeps a trailing separator here, so "f.txt\" fails with ENOTDIR instead of removing
    // f.txt.
    if (retryOnInterrupt([&] { return ::unlink(native.path.c_str()); }) != 0) {
        return OsStatus::fromErrno("unlink", libraryPath, errno);
    }
    return OsStatus();
}

OsStatus renameFile(const std::string& fromLibraryPath, const std::string& toLibraryPath) {
    const NativePath from = toNativePath(fromLibraryPath);
    const NativePath to = toNativePath(toLibraryPath);
    if (!from.exists || from.path.empty()) {
        return missingDrive("rename", fromLibraryPath);
    }
    if (!to.exists || to.path.empty()) {
        return missingDrive("rename", toLibraryPath);
    }
    // When both names are already hard links to the same file, rename does nothing and reports
    // success, so the old name stays.
    if (retryOnInterrupt([&] { return std::rename(from.path.c_str(), to.path.c_str()); }) != 0) {
        return OsStatus::fromErrno("rename", fromLibraryPath, errno);
    }
    return OsStatus();
}

OsStatus canonicalPath(const std::string& libraryPath, std::string& native) {
    const NativePath mapped = toNativePath(libraryPath);
    if (!mapped.exists || mapped.path.empty()) {
        return missingDrive("resolve", libraryPath);
    }
    std::error_code error;
    // weakly_canonical() can return a relative path when not even the first element exists, so the
    // path is made absolute beforehand.
    const std::filesystem::path absolute = std::filesystem::absolute(mapped.path, error);
    std::filesystem::path resolved;
    if (!error) {
        resolved = std::filesystem::weakly_canonical(absolute, error);
    }
    if (error) {
        return OsStatus::fromErrno("resolve", libraryPath, error.value());
    }
    native = resolved.string();
    return OsStatus();
}

}  // namespace platform
}  // namespace CorvaneSpace
