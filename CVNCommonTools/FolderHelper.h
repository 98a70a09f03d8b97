#ifndef CVNCOMMONTOOLS_FOLDERHELPER_H
#define CVNCOMMONTOOLS_FOLDERHELPER_H

#include "CVNCommonTools/CVNExport.h"

#include <string>
#include <vector>

namespace CorvaneSpace {

// Folder utilities. Paths are library paths with "\" separators ("/" is
// read as "\" too) and "C:" as the root of the file system. Listings come
// in a fixed order: by name, ASCII letters compared case-insensitively. A
// symbolic link is never a folder: walks and deletions never follow one.
class CVN_EXPORT FolderHelper {
public:
    FolderHelper() = delete;

    // True when the path names an existing folder; false for a path of
    // fewer than 3 characters (blanks at its ends not counted).
    static bool FolderExists(std::string path);

    // 1 the folder exists already, 0 created, -1 not created (a missing
    // parent, no right, something else of that name). Creates one level.
    static int createDirFolder(std::string path);

    // Creates the folder with every missing folder above it; true when
    // FolderExists says so afterwards. Throws std::filesystem::filesystem_error
    // when a folder cannot be created.
    static bool createDirs(std::string path);

    // The names (without path) of the files directly in the folder, hidden
    // ones included; empty for a missing folder or a path of fewer than 3
    // characters.
    static std::vector<std::string> FilesInFolder(std::string path);

    // The names of the direct sub-folders, never "." or "..".
    static std::vector<std::string> SubFolderNames(std::string path);

    // Appends path + "\" + name for every sub-folder at every depth, each
    // parent before its children; the list is never cleared.
    static void SubFolderPathsR(std::string path, std::vector<std::string>& paths);

    // Deletes the folder with everything in it, printing one line per file
    // and per folder. The sum of the removal results: 0 all removed, each
    // failed removal -1, a folder that cannot be listed 1. A root ("\",
    // "C:\", "/", the empty path, or anything that resolves to the root) is
    // refused with 1 and nothing removed. A link is removed, not followed.
    static int DelDir(std::string& path);

    // Copies a folder tree: 0 copied, 1 a file not copied, 2 a sub-folder not
    // copied, 3 the source not listed, 4 no target folder (neither made nor
    // there before; a line says why), 11 the target lies inside the source
    // (by its text, or once links and ".." are resolved); nothing is created
    // then. An existing target folder is used as it is. Joined paths must
    // stay below 260 characters.
    static int copyDir(std::string source, std::string target);

    // "/" becomes "\", runs of "\" shrink to one, and one "\" ends the path.
    static void folderPathStrNormalize(std::string& path);

    // The path without its last component, ending with "\"; empty for an
    // empty path or a bare name.
    static std::string folderPathFromFileFullPathStr(std::string path);

    // For an existing folder the path itself, for an existing file the
    // folder part of its path, otherwise empty. Prints the path's kind.
    static std::string folderPathFromFullPath(std::string path);
};

}  // namespace CorvaneSpace

#endif
