#ifndef CVNCOMMONTOOLS_LOGMANAGER_H
#define CVNCOMMONTOOLS_LOGMANAGER_H

#include "CVNCommonTools/CVNExport.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace CorvaneSpace {

// The library's own log. Mode 1 keeps a text file of the day in ".\DB_Log"
// ("db_logYYYYMMDD.log"), each line stamped with the local time and the
// process tag, and backs it up once it grows beyond 2 MiB. Mode 2 writes no
// file of its own and hands every line to the process log. Any other mode
// writes nothing.
//
// Not thread-safe: the backup counter is shared by every log manager of the
// process without a lock, like the rest of the library.
class CVN_EXPORT LogManager {
public:
    explicit LogManager(int mode);
    // Mode 1.
    LogManager();
    ~LogManager();

    LogManager(const LogManager&) = delete;
    LogManager& operator=(const LogManager&) = delete;

    // Mode 1: two empty lines, the banner and the process path line, without
    // stamps. Mode 2: the banner and the process path line as two lines.
    void writeHeader();

    void appendLog(std::string text);
    void appendMsg(std::string text);
    void appFunRunPoint(std::string text);
    void appFunBegin(std::string functionName);
    void appFunEnd(std::string functionName);
    void appendError(std::string position, std::string message);
    // Writes only when code is not 0.
    void appendError(int code, std::string position, std::string message);

    // "db_log" + the current local date YYYYMMDD + ".log", without the folder.
    std::string logFileName();

    // Mode 1 only: 0 when the folder exists or was made; 1 or -1 (with a line
    // on standard output) when it could not be made.
    int createFolder();
    // Mode 1 only: opens the file of the current date for appending; 1 when it
    // could not be opened, 0 otherwise. A line that cannot be written (a full
    // disk) is lost alone: the next one is written as soon as there is room.
    int openLogFile();
    int closeLogFile();
    // Counts the calls of the whole process; on every 100th one a log file of
    // the day above 2 MiB is copied to a backup and emptied. Returns 0 when
    // nothing was done, -2 after a backup, and -1 when the backup could not be
    // made or verified; the log then stays as it was. The copy gets its
    // backup name only once it is whole, so a backup is whole or absent.
    int checkAndBakupLogFile();
    // When the folder holds more than 30 files, deletes those whose date (the
    // eight characters after "db_log") lies before the day two days back; a
    // name without a number there counts as date 0. A backup still being
    // copied is neither counted nor deleted, and the file that this manager
    // has open is never deleted, whatever its name and date (it still
    // counts). Always returns 0.
    int cleanLogFolder();

    std::string logFolderPath;
    std::ofstream logFile;
    int fileLogEnabled = 0;
    std::string processPath;
    // Executable file name, "_" and the milliseconds since the process started.
    std::string processTag;
    int logMode = 0;

private:
    // One stamped line of the own file.
    void writeStampedLine(const std::string& text);
    // Bytes for the own file, in one write.
    void writeToLogFile(const std::string& bytes);
    std::string logFilePath();
    // Whether path names the file that logFile has open.
    bool isOpenLogFile(const std::string& path) const;

    // The last byte of the own file is not a line end: a line was cut short.
    bool fileEndsInsideALine_ = false;
    // Which file logFile has open (device and inode), while openFileKnown_.
    bool openFileKnown_ = false;
    std::uint64_t openFileDevice_ = 0;
    std::uint64_t openFileInode_ = 0;
};

}  // namespace CorvaneSpace

#endif
