#include "CVNCommonTools/FolderHelper.h"

#include "CVNCommonTools/FileHelper.h"
#include "CVNCommonTools/StringHelper.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "platform/PathStatus.h"

#include <cstddef>
#include <iostream>

namespace CorvaneSpace {
namespace {

// Joined paths of copyDir are held to what a 260-character buffer holds.
const std::size_t kLongestJoinedPath = 259;

bool isDotEntry(const std::string& name) {
    return name == "." || name == "..";
}

bool isTooShort(std::string path) {
    StringHelper::TrimSpace(path);
    return path.size() < 3;
}

std::vector<platform::FolderEntry> listOrNothing(const std::string& folder) {
    std::vector<platform::FolderEntry> entries;
    platform::listFolder(folder, entries);  // a folder that cannot be listed has no entries
    return entries;
}

// An entry whose name holds "\" has no path of the library's form (see
// platform::listFolder); the walks that act on entries say which one they
// left where it is.
void reportUnjoinable(const std::string& folder, const platform::FolderEntry& entry) {
    std::cout << "名称含有\\，无法处理: " << folder << " 中的 " << entry.name << "\n" << std::flush;
}

// copyDir's result when the target folder was neither made nor there before.
const int kTargetFolderNotMade = 4;

void reportTargetNotMade(const std::string& target, const platform::OsStatus& made) {
    std::cout << "无法创建目标目录: " << (made.ok() ? target : made.message()) << "\n" << std::flush;
}

// The text test of copyDir misses a target that reaches into the source
// through a link or "..", which would make the copy copy itself forever.
bool resolvesInside(const std::string& source, const std::string& target) {
    std::string resolvedSource;
    std::string resolvedTarget;
    if (!platform::canonicalPath(source, resolvedSource).ok() ||
        !platform::canonicalPath(target, resolvedTarget).ok()) {
        return false;
    }
    if (resolvedTarget == resolvedSource) {
        return true;
    }
    const std::string prefix = resolvedSource == "/" ? resolvedSource : resolvedSource + "/";
    return resolvedTarget.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

bool FolderHelper::FolderExists(std::string path) {
    if (isTooShort(path)) {
        return false;
    }
    // One trailing "\" goes, except the one of a drive root such as "C:\".
    if (path.back() == '\\' && path[path.size() - 2] != ':') {
        path.pop_back();
    }
    return platform::pathKind(path) == platform::PathKind::Folder;
}

int FolderHelper::createDirFolder(std::string path) {
    if (FolderExists(path)) {
        return 1;
    }
    return platform::makeFolder(path).ok() ? 0 : -1;
}

bool FolderHelper::createDirs(std::string path) {
    if (FolderExists(path)) {
        return true;
    }
    platform::makeFolderChain(path);  // throws when a folder cannot be created
    return FolderExists(path);
}

std::vector<std::string> FolderHelper::FilesInFolder(std::string path) {
    std::vector<std::string> names;
    if (isTooShort(path)) {
        return names;
    }
    if (!StringHelper::stringEndWith(path, "\\")) {
        path += "\\";
    }
    for (const platform::FolderEntry& entry : listOrNothing(path)) {
        if (entry.kind != platform::EntryKind::Folder) {
            names.push_back(entry.name);
        }
    }
    return names;
}

std::vector<std::string> FolderHelper::SubFolderNames(std::string path) {
    std::vector<std::string> names;
    if (path.empty()) {
        return names;
    }
    if (!StringHelper::stringEndWith(path, "\\")) {
        path += "\\";
    }
    for (const platform::FolderEntry& entry : listOrNothing(path)) {
        if (entry.kind == platform::EntryKind::Folder && !isDotEntry(entry.name)) {
            names.push_back(entry.name);
        }
    }
    return names;
}

void FolderHelper::SubFolderPathsR(std::string path, std::vector<std::string>& paths) {
    for (const std::string& name : SubFolderNames(path)) {
        const std::string child = path + "\\" + name;
        paths.push_back(child);
        SubFolderPathsR(child, paths);
    }
}

int FolderHelper::DelDir(std::string& path) {
    std::string folder = path;
    folderPathStrNormalize(folder);
    if (platform::isFileSystemRoot(folder)) {
        std::cout << folder << " is the root folder and is never deleted!" << std::endl;
        return 1;
    }
    std::vector<platform::FolderEntry> entries;
    std::vector<platform::FolderEntry> unjoinable;
    if (!platform::listFolder(folder, entries, unjoinable).ok()) {
        std::cout << folder << "read first file fail! Maybe this file doesn't exist!\n" << std::flush;
        return 1;
    }
    int sum = 0;
    for (const platform::FolderEntry& entry : entries) {
        if (entry.kind == platform::EntryKind::Folder) {
            if (!isDotEntry(entry.name)) {
                std::string child = folder + "\\" + entry.name;
                sum += DelDir(child);
            }
            continue;
        }
        // Files, and links of any kind: a link goes, what it names stays.
        const std::string file = folder + "\\" + entry.name;
        std::cout << "删除文件: " << file << "\n" << std::flush;
        sum += platform::removeFile(file).ok() ? 0 : -1;
    }
    // Left as they are, they count as entries that could not be removed,
    // and they keep their folder too.
    for (const platform::FolderEntry& entry : unjoinable) {
        reportUnjoinable(folder, entry);
        --sum;
    }
    sum += platform::removeFolder(folder).ok() ? 0 : -1;
    std::cout << "删除目录: " << folder << "\n" << std::flush;
    return sum;
}

int FolderHelper::copyDir(std::string source, std::string target) {
    if (StringHelper::isSubStr(target, source) || resolvesInside(source, target)) {
        return 11;
    }
    const platform::OsStatus made = platform::makeFolder(target);  // an existing target folder is simply used
    std::vector<platform::FolderEntry> entries;
    std::vector<platform::FolderEntry> unjoinable;
    if ((source + "\\*.*").size() > kLongestJoinedPath || !platform::listFolder(source, entries, unjoinable).ok()) {
        return 3;
    }
    // Such an entry cannot be copied, so the copy fails as for a file or a
    // sub-folder that was not copied, before anything is written.
    if (!unjoinable.empty()) {
        const platform::FolderEntry& first = unjoinable.front();
        reportUnjoinable(source, first);
        return first.kind == platform::EntryKind::Folder ? 2 : 1;
    }
    // Nothing can be copied into a folder that was neither made nor there
    // before (a missing parent, a file of that name, no inode left).
    if (!platform::leadsToFolder(target)) {
        reportTargetNotMade(target, made);
        return kTargetFolderNotMade;
    }
    for (const platform::FolderEntry& entry : entries) {
        const bool isFolder = entry.kind == platform::EntryKind::Folder;
        if (isFolder && isDotEntry(entry.name)) {
            continue;
        }
        const std::string from = source + "\\" + entry.name;
        const std::string to = target + "\\" + entry.name;
        const bool fits = from.size() <= kLongestJoinedPath && to.size() <= kLongestJoinedPath;
        if (!isFolder) {
            if (!fits || FileHelper::copyFile(from, to) != 0) {
                return 1;
            }
        } else if (!fits || copyDir(from, to) != 0) {
            return 2;
        }
    }
    return 0;
}

void FolderHelper::folderPathStrNormalize(std::string& path) {
    StringHelper::string_replace(path, "/", "\\");
    if (!StringHelper::stringEndWith(path, "\\")) {
        path += "\\";
    }
    while (StringHelper::isSubStr(path, "\\\\")) {
        StringHelper::string_replace(path, "\\\\", "\\");
    }
}

std::string FolderHelper::folderPathFromFileFullPathStr(std::string path) {
    StringHelper::string_replace(path, "/", "\\");
    const std::vector<std::string> pieces = StringHelper::splitString(path, "\\");
    if (pieces.empty()) {
        return std::string();
    }
    return path.substr(0, path.size() - pieces.back().size());
}

std::string FolderHelper::folderPathFromFullPath(std::string path) {
    switch (StringHelper::pathType(path)) {
    case 0:
        return path;
    case 1:
        return folderPathFromFileFullPathStr(path);
    default:
        return std::string();
    }
}

}  // namespace CorvaneSpace
