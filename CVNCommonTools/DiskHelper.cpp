/*
 * Answers questions about paths, sizes and room on a drive, keeping nothing between calls. The
 * longest route starts in the source-and-target form of isDiskEnough: it classifies the source
 * through pathType_Existed, sizes it with measureFile or the recursive folderSizeK, and hands the
 * KiB to the other form, which compares them with getDiskFreeSpaceK. pathType_Existed asks the
 * file system first and falls back on the text rules of pathType only when that yields no kind.
 */
#include "CVNCommonTools/DiskHelper.h"

#include "CVNCommonTools/StringHelper.h"
#include "platform/DiskSpace.h"
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "platform/InputFile.h"
#include "platform/PathStatus.h"
#include "platform/ProcessPath.h"

#include <climits>
#include <iostream>
#include <vector>

namespace CorvaneSpace {

void DiskHelper::CheckProcess(std::string& path, std::string& name) {
    std::string executable;
    if (!platform::executablePath(executable).ok()) {
        path.clear();
        name.clear();
        return;
    }
    const std::size_t separator = executable.find_last_of("/\\");
    // An executable path without a separator is itself the name; otherwise "/opt/app/run" gives
    // "run".
    name = separator == std::string::npos ? executable : executable.substr(separator + 1);
    path = executable;
}

bool DiskHelper::measureFile(const std::string& path, std::uint64_t& size) {
    platform::InputFile file;
    if (!file.open(path).ok()) {
        return false;
    }
    size = file.size();
    std::cout << std::to_string(size) << std::endl;
    return true;
}

int DiskHelper::fileSizeByte(std::string path) {
    std::uint64_t size = 0;
    if (!measureFile(path, size)) {
        return 0;
    }
    // Clamped, because a plain cast of 3 GiB (3221225472) would not fit an int.
    return size > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

// Each level sums its own files and adds them to the shared total, while the recursion adds the
// levels below. Files of 512 and 1024 bytes add 1536 / 1024 = 1.5.
int DiskHelper::folderSizeK(std::string path, double& total) {
    std::string trimmed = path;
    StringHelper::TrimSpace(trimmed);
    // The trimmed copy serves this length test only; the listing uses the path as it was given.
    if (trimmed.size() < 3) {
        return 1;
    }
    // The separator must be there before the loop, which joins child paths as path + entry.name.
    if (!StringHelper::stringEndWith(path, "\\")) {
        path += "\\";
    }
    std::vector<platform::FolderEntry> entries;
    platform::listFolder(path, entries);  // a folder that cannot be listed adds nothing
    // 64 bits: the folder's own bytes never wrap, however many there are.
    std::uint64_t ownBytes = 0;
    for (const platform::FolderEntry& entry : entries) {
        if (entry.kind != platform::EntryKind::Folder) {
            ownBytes += entry.size;
        } else if (entry.name != "." && entry.name != "..") {
            // "." and ".." are kept out, since following them would recurse without end.
            folderSizeK(path + entry.name, total);
        }
    }
    total += static_cast<double>(ownBytes) / 1024.0;
    return 0;
}

double DiskHelper::getDiskFreeSpaceK(std::string drive) {
    std::uint64_t bytes = 0;
    if (!platform::volumeFreeBytes(drive + ":", bytes).ok()) {
        // Negative, so that a failed reading stays distinct from a full drive, which gives 0.0.
        return -1.0;
    }
    return static_cast<double>(bytes) / 1024.0;
}

ResultMsg DiskHelper::isDiskEnough(std::string target, double neededK) {
    ResultMsg result;
    // "C:\data" splits into "C" and "\data"; the first piece is the drive, in the form without a
    // colon that getDiskFreeSpaceK expects.
    const std::vector<std::string> pieces = StringHelper::splitString(target, ":");
    if (pieces.size() < 2) {
        result.code = 1;
        result.msg = "路径格式不正确!";
        return result;
    }
    const std::string& drive = pieces[0];
    const double freeK = getDiskFreeSpaceK(drive);
    // An unreadable drive (-1) has no room, whatever is needed.
    if (freeK < 0.0 || neededK > freeK) {
        result.code = 1;
        result.msg = drive + "盘(目标磁盘)空间不够. 目标磁盘剩余：" + StringHelper::doubleTostring(freeK) + "k";
    }
    return result;
}

ResultMsg DiskHelper::isDiskEnough(std::string source, std::string target) {
    double sizeK = 0.0;
    if (pathType_Existed(source).code == 1) {
        // The true size: a file of 2 GiB or more must not look smaller.
        std::uint64_t bytes = 0;
        measureFile(source, bytes);
        // Converted to KiB to match what folderSizeK adds up in the other branch.
        sizeK = static_cast<double>(bytes) / 1024.0;
    } else if (pathType_Existed(source).code == 0) {
        folderSizeK(source, sizeK);
    } else {
        // Codes 2 (neither file nor folder) and -1 (missing) both end here, before the target is
        // looked at.
        ResultMsg refused;
        refused.code = 1;
        refused.msg = "路径不合理";
        return refused;
    }
    // The double argument selects the overload that compares with the free space.
    return isDiskEnough(target, sizeK);
}

ResultMsg DiskHelper::pathType(std::string path) {
    ResultMsg result;
    // Done first, so that the split at "\" below sees both kinds of separator; path is a copy, and
    // the caller's string stays as it was.
    StringHelper::string_replace(path, "/", "\\");
    if (StringHelper::splitString(path, ":").size() != 2) {
        result.code = -1;
        result.msg = "路径格式错误";
        return result;
    }
    // "C:\a\b.txt" ends in the piece "txt", which holds no "\", so it is a file. "C:\a.b\c" ends
    // in "b\c", which splits in two, so it is a folder.
    const std::vector<std::string> dotted = StringHelper::splitString(path, ".");
    if (dotted.size() <= 1 || StringHelper::splitString(dotted.back(), "\\").size() > 1) {
        // No dot, or the last dot stands in a folder name.
        result.msg = "folder";
        return result;
    }
    result.code = 1;
    result.msg = "file";
    return result;
}

ResultMsg DiskHelper::pathType_Existed(std::string path) {
    ResultMsg result;
    switch (platform::pathKind(path)) {
    case platform::PathKind::Folder:
        std::cout << "it's a folder" << std::endl;
        // The result goes back untouched: the code it starts with, 0, already means folder.
        return result;
    case platform::PathKind::RegularFile:
        std::cout << "it's a file" << std::endl;
        result.code = 1;
        return result;
    case platform::PathKind::Other:
        std::cout << "not file not directory" << std::endl;
        result.code = 2;
        return result;
    case platform::PathKind::Missing:
        break;
    }
    // The status could not be read; the path may still exist.
    if (platform::pathExists(path)) {
        // The text has to decide here, so an existing folder named "C:\a.b" counts as a file.
        const int kind = pathType(path).code;
        if (kind == 1) {
            std::cout << "it's a file2" << std::endl;
            result.code = 1;
            return result;
        }
        if (kind == 0) {
            std::cout << "it's a folder2" << std::endl;
            return result;
        }
    }
    // Also reached by a path that exists but that pathType rejects with -1, such as one without a
    // drive.
    std::cout << "error, doesn't exist" << std::endl;
    result.code = -1;
    return result;
}

}  // namespace CorvaneSpace
