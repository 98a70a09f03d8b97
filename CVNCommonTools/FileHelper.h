#ifndef CVNCOMMONTOOLS_FILEHELPER_H
#define CVNCOMMONTOOLS_FILEHELPER_H

#include "CVNCommonTools/CVNExport.h"

#include <string>

namespace CorvaneSpace {

// File utilities. Paths are library paths: "\" (or "/") separators and "C:"
// as the root of the file system; they are passed on byte for byte.
//
// Packed DOS date-time: one 32-bit value of local time, the date in the high
// 16 bits (bits 15-9 year - 1980, 8-5 month, 4-0 day) and the time in the
// low 16 bits (bits 15-11 hour, 10-5 minute, 4-0 seconds / 2). It covers
// 1980 to 2107 at a resolution of two seconds.
class CVN_EXPORT FileHelper {
public:
    FileHelper() = delete;

    // Copies the bytes of a regular file, then gives the target the source's
    // last-write time (as last-access and last-write time; see
    // Directory_SetDosTime). 0 copied (an empty source too); 1 the source
    // could not be opened or read; 2 the target could not be created or
    // written, or is the source itself (which is then left untouched). Each
    // failure prints one "Error 1: ..." or "Error 2: ..." line.
    static int copyFile(std::string source, std::string target);

    // 0 when the target got the source's last-write time, 1 otherwise.
    static int copyFileDate(std::string source, std::string target);

    // 1 and the packed last-write time in *dosTime (the 32-bit value,
    // sign-extended); 0 when the path is missing or its time lies outside
    // 1980-2107, leaving *dosTime as it was.
    static int getFileDosTime(char* path, long* dosTime);

    // Sets the last-access and last-write times of a file or folder to the
    // packed local time; 1 done. 0 when the value is no valid date-time
    // (month 0, day 31 in April, hour 24, ...) or the times cannot be set;
    // nothing changes then. Linux keeps no settable creation time.
    static int Directory_SetDosTime(char* path, unsigned int dosTime);

    // Removes a file (or a symbolic link, never its target): 0 removed, -1
    // not. A folder is never removed.
    static int delFile(std::string path);

    // True when the path names an existing file or folder.
    static bool isFileExists(std::string path);

    // The size of a regular file in bytes, printed on a line of its own; the
    // result is at most INT_MAX, the printed size is the true one. 0 and no
    // line when the file cannot be opened.
    static int fileSizeByte(std::string path);

    // The last non-empty component of the path ("\" and "/" both separate);
    // empty when there is none.
    static std::string fileNameFromFullPath(std::string path);

    // Reads a whole regular file into a buffer made with new[] (the caller
    // releases it with delete[]); no terminating zero. 0 on success (an empty
    // file gives a buffer of no bytes). -1 when the file cannot be opened,
    // is 2 GiB or larger, or cannot be read: buffer null and length 0.
    static int readFile(const char* path, char*& buffer, int& length);

    // Replaces (or creates) a file with length bytes of data. 0 written; -1
    // when the file cannot be created or written, or the arguments are
    // invalid (negative length, null data with a positive length; then no
    // file is touched).
    static int writeFile(const char* path, char* data, int length);
};

}  // namespace CorvaneSpace

#endif
