#ifndef PLATFORM_FILESYSTEM_H
#define PLATFORM_FILESYSTEM_H

#include "platform/FileIdentity.h"
#include "platform/OsStatus.h"

#include <string>

namespace CorvaneSpace {
namespace platform {

// Names in the file system: existence, creating and removing files and
// folders, resolving paths. Every function takes a library path ("\" or "/"
// separators, "C:" as the root; see PathStatus.h) and maps it at the call.

// The native form of a folder path for a call on the folder itself: trailing
// separators are dropped (the root stays "/"), since "link/" would make the
// system follow a symbolic link that "link" names. False for a drive other
// than C: and for an empty path.
bool nativeFolderPath(const std::string& libraryPath, std::string& native);

// True when the path names something that exists, following links (a
// dangling link does not exist).
bool pathExists(const std::string& libraryPath);

// True when the path leads to a folder, through symbolic links too: a
// folder in which "path\name" can be made.
bool leadsToFolder(const std::string& libraryPath);

// The identity of the file that the path leads to, through symbolic links:
// the file that opening the path reaches. False when it leads nowhere.
bool identityOfFile(const std::string& libraryPath, FileIdentity& identity);

// The identity of what the path names itself, a symbolic link being the
// link: what removeFile would remove. False when the path names nothing.
bool identityOfEntry(const std::string& libraryPath, FileIdentity& identity);

// True for a path that resolves to the root folder: the empty path, "\",
// "/", "C:\", and anything that leads there such as "C:\tmp\..".
bool isFileSystemRoot(const std::string& libraryPath);

// Creates one folder; its parent must exist. Fails when anything already
// has that name.
OsStatus makeFolder(const std::string& libraryPath);

// Creates the folder and every missing folder above it. Throws
// std::filesystem::filesystem_error when a folder cannot be created.
void makeFolderChain(const std::string& libraryPath);

// Removes an empty folder. A symbolic link is not a folder and stays.
OsStatus removeFolder(const std::string& libraryPath);

// Removes a file or a symbolic link (never what the link points to), never
// a folder, even an empty one.
OsStatus removeFile(const std::string& libraryPath);

// Gives a file its new name in one step, replacing a file of that name: at
// no moment does the new name hold anything but the whole of one of them.
// Both names must lie on the same file system.
OsStatus renameFile(const std::string& fromLibraryPath, const std::string& toLibraryPath);

// The absolute native path with every link and "." or ".." resolved as far
// as the path exists; a missing tail is appended in normal form.
OsStatus canonicalPath(const std::string& libraryPath, std::string& native);

}  // namespace platform
}  // namespace CorvaneSpace

#endif
