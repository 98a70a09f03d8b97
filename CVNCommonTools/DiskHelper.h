#ifndef CVNCOMMONTOOLS_DISKHELPER_H
#define CVNCOMMONTOOLS_DISKHELPER_H

#include "CVNCommonTools/CVNExport.h"
#include "CVNCommonTools/ResultMsg.h"

#include <cstdint>
#include <string>

namespace CorvaneSpace {

// Disk utilities: the host program's name, sizes of files and folder trees,
// free space of a drive ("C" is the volume of the root folder), and the
// classification of paths. Sizes and free space are KiB (1024 bytes) with
// fractions.
class CVN_EXPORT DiskHelper {
public:
    DiskHelper() = delete;

    // The whole path of the running program's executable (not of this
    // library) and its file name, the text after the last "/" or "\". Both
    // become empty when the path cannot be read.
    static void CheckProcess(std::string& path, std::string& name);

    // As FileHelper::fileSizeByte: the size of a regular file in bytes (at
    // most INT_MAX; the true size is printed), 0 and no line when the file
    // cannot be opened.
    static int fileSizeByte(std::string path);

    // Adds the KiB of every file below the folder to total (never resets
    // it). 1 when the path has fewer than 3 characters (nothing added), else
    // 0, a folder that cannot be listed included.
    static int folderSizeK(std::string path, double& total);

    // The free space of a drive ("C", without the colon) in KiB, all free
    // blocks counted; -1.0 when it cannot be read (a drive that does not
    // exist).
    static double getDiskFreeSpaceK(std::string drive);

    // Code 0 and an empty msg when the target's drive has at least the
    // needed KiB free; code 1 and a message otherwise, also whenever the free
    // space cannot be read.
    static ResultMsg isDiskEnough(std::string target, double neededK);

    // As above for the size of a source file or folder tree; code 1 and
    // "路径不合理" when the source is neither.
    static ResultMsg isDiskEnough(std::string source, std::string target);

    // By the text alone, nothing looked up: code 0 "folder", 1 "file", -1
    // "路径格式错误" (no drive, or more than one ":").
    static ResultMsg pathType(std::string path);

    // By the file system, printing one line: code 0 folder, 1 file, 2
    // neither (a link to a folder among them), -1 missing; msg stays empty.
    static ResultMsg pathType_Existed(std::string path);

private:
    // The true size of a regular file, printed as fileSizeByte prints it;
    // false and no line when it cannot be opened.
    static bool measureFile(const std::string& path, std::uint64_t& size);
};

}  // namespace CorvaneSpace

#endif
