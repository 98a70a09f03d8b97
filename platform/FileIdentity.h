#ifndef PLATFORM_FILEIDENTITY_H
#define PLATFORM_FILEIDENTITY_H

#include <cstdint>

namespace CorvaneSpace {
namespace platform {

// Which file an open descriptor refers to, whatever path opened it: two
// paths (hard links, "a" and ".\a") name the same file exactly when both
// fields agree.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
    bool operator!=(const FileIdentity& other) const { return !(*this == other); }
};

}  // namespace platform
}  // namespace CorvaneSpace

#endif
