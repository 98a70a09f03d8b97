#ifndef PLATFORM_FOLDERLISTING_H
#define PLATFORM_FOLDERLISTING_H

#include "platform/OsStatus.h"

#include <cstdint>
#include <string>
#include <vector>

namespace CorvaneSpace {
namespace platform {

// What one entry of a folder is, seen without following links: a symbolic
// link is never a folder, so walks that descend into folders never leave the
// tree they started in.
enum class EntryKind { Folder, RegularFile, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind = EntryKind::Other;
    std::uint64_t size = 0;  // bytes of a regular file; 0 for anything else
};

// Lists a folder: "." and ".." first, then every other entry (hidden ones
// included) sorted by its bytes with ASCII letters compared
// case-insensitively, so that the order never depends on the file system.
// Fails, leaving both lists unchanged, when the path is no folder (a link to
// a folder included) or cannot be read.
//
// Every walk joins a listed name to its folder with "\", which the native
// form turns into "/": a name that itself holds "\" (Linux allows it) would
// then name another path, "..\x" one outside the folder. Such an entry has
// no library path and is never among `entries`; it goes to `unjoinable`
// (same order), for the walks that must report what they could not handle.
OsStatus listFolder(const std::string& libraryPath, std::vector<FolderEntry>& entries,
                    std::vector<FolderEntry>& unjoinable);

// As above, for walks that simply leave such entries out.
OsStatus listFolder(const std::string& libraryPath, std::vector<FolderEntry>& entries);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
