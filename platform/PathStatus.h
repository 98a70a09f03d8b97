#ifndef PLATFORM_PATHSTATUS_H
#define PLATFORM_PATHSTATUS_H

#include <string>

namespace CorvaneSpace {
namespace platform {

// The native form of a library path: every "\" becomes "/", and a leading
// "C:" or "c:" is the root. Any other drive letter names a drive that does
// not exist, which the returned flag reports. Bytes are kept unchanged.
struct NativePath {
    std::string path;
    bool exists = true;  // false for a drive other than C:
};
NativePath toNativePath(const std::string& libraryPath);

enum class PathKind { Missing, Folder, RegularFile, Other };

// What a library path names. Missing whenever the system's status call
// fails on it: a link whose target is missing, and a file name followed by
// a separator ("f.txt\"). A symbolic link is never a folder: a link to a
// folder is Other, a link to a regular file is RegularFile.
PathKind pathKind(const std::string& libraryPath);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
