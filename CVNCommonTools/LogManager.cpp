#include "CVNCommonTools/LogManager.h"

#include "CVNCommonTools/DiskHelper.h"
#include "CVNCommonTools/FileHelper.h"
#include "CVNCommonTools/FolderHelper.h"
#include "CVNCommonTools/Logger.h"
#include "CVNCommonTools/StringHelper.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/InputFile.h"
#include "platform/PathStatus.h"

#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

namespace CorvaneSpace {

namespace {

const char* const kLogFolder = ".\\DB_Log";
const char* const kBackupMarker =
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[backuped]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]";

// A backup is considered on every 100th check of the process.
constexpr int kChecksPerSizeTest = 100;
constexpr int kMaxLogBytes = 2097152;
// The cleaning starts only above this many files in the folder.
constexpr std::size_t kFilesKeptUncleaned = 30;
// Where the date stands in a log file name: behind "db_log".
constexpr std::size_t kDateOffset = 6;
constexpr std::size_t kDateLength = 8;

// A backup is copied under this name first and gets its own name only once
// it is whole, so no backup name ever holds part of a log. It is no dated
// log: the cleaning leaves it alone, the next backup replaces it.
const char* const kPartialBackupName = "db_log_backup.tmp";

// Shared by every log manager of the process.
int backupCounter = 0;

// Opens a library path for writing, shared with other writers (a Linux file
// is never locked against them).
void openForWriting(std::ofstream& file, const std::string& path, std::ios::openmode mode) {
    platform::NativePath native = platform::toNativePath(path);
    if (native.exists) {
        file.open(native.path, std::ios::out | mode);
    }
}

// Size of a file without the line that FileHelper::fileSizeByte prints, for
// checking a backup; 0 when it cannot be opened.
std::uint64_t bytesInFile(const std::string& path) {
    platform::InputFile file;
    return file.open(path).ok() ? file.size() : 0;
}

// The backup name: ".log" becomes "_" + minute, second and milliseconds +
// ".log". When that name is taken already (two backups within one
// millisecond, or the same run of digits at another time), a counter goes
// before ".log", so no earlier backup is overwritten and the date stays where
// the cleaning reads it.
std::string backupNameFor(const std::string& logPath) {
    std::string stamped = logPath;
    StringHelper::string_replace(stamped, ".log", "_" + StringHelper::currTimeStr(6) + ".log");
    if (!FileHelper::isFileExists(stamped)) {
        return stamped;
    }
    const std::string stem = stamped.substr(0, stamped.size() - 4);
    for (int n = 1;; ++n) {
        std::string candidate = stem + "_" + StringHelper::int2String(n) + ".log";
        if (!FileHelper::isFileExists(candidate)) {
            return candidate;
        }
    }
}

}  // namespace

LogManager::LogManager(int mode) : logMode(mode) {
    logFolderPath = kLogFolder;
    createFolder();
    fileLogEnabled = 1;
    openLogFile();
    DiskHelper::CheckProcess(processPath, processTag);
    // Tells apart the lines of processes that share a file of the day.
    processTag += "_" + StringHelper::long2String(static_cast<long>(platform::millisecondsSinceProcessStart()));
}

LogManager::LogManager() : LogManager(1) {}

LogManager::~LogManager() { closeLogFile(); }

std::string LogManager::logFileName() { return "db_log" + StringHelper::currTimeStr(3) + ".log"; }

std::string LogManager::logFilePath() { return logFolderPath + "\\" + logFileName(); }

int LogManager::createFolder() {
    if (logMode != 1) {
        return 0;
    }
    if (FolderHelper::FolderExists(logFolderPath)) {
        return 0;
    }
    int created = FolderHelper::createDirFolder(logFolderPath);
    if (created == 1) {
        std::cout << " Can't create " << logFolderPath << " folder! 文件夹已存在" << 1 << std::endl;
        return 1;
    }
    if (created == -1) {
        std::cout << " Can't create " << logFolderPath << " folder! 文件夹创建失败" << -1 << std::endl;
        return -1;
    }
    return 0;
}

int LogManager::openLogFile() {
    if (logMode != 1 || fileLogEnabled != 1) {
        return 0;
    }
    // Opening an open stream would fail and leave it unable to write.
    if (logFile.is_open()) {
        logFile.close();
    }
    logFile.clear();
    // Unbuffered: each line goes to the file in a write of its own, so a
    // line that meets a full disk takes nothing else with it and leaves
    // nothing of itself in a buffer to be written again later.
    logFile.rdbuf()->pubsetbuf(nullptr, 0);
    fileEndsInsideALine_ = false;
    const std::string path = logFilePath();
    openForWriting(logFile, path, std::ios::app);
    // Known by its identity, the open file is spared by the cleaning even
    // once its name has gone to another file.
    platform::FileIdentity identity;
    openFileKnown_ = logFile.is_open() && platform::identityOfFile(path, identity);
    openFileDevice_ = identity.device;
    openFileInode_ = identity.inode;
    return logFile.is_open() ? 0 : 1;
}

int LogManager::closeLogFile() {
    if (logFile.is_open()) {
        logFile.close();
    }
    openFileKnown_ = false;
    return 0;
}

void LogManager::writeHeader() {
    const std::string banner =
        "--------------------------- CorvaneNEW Log " + StringHelper::currTimeStr(0) + "-------------------------";
    const std::string pathLine = "[Process Path]  " + processPath;
    if (logMode == 1) {
        if (logFile.is_open()) {
            writeToLogFile("\n\n" + banner + "\n" + pathLine + "\n");
        }
    } else if (logMode == 2) {
        std::shared_ptr<Logger> logger = Logger::getInstance();
        logger->log(Info, banner);
        logger->log(Info, pathLine);
    }
}

void LogManager::writeStampedLine(const std::string& text) {
    writeToLogFile(StringHelper::currTimeStr(7) + "__" + processTag + ": " + text + "\n");
}

// Straight to the file buffer, which is unbuffered (see openLogFile): a
// write that fails sets no error state on the stream, which would silence
// every later line. When part of a line reached the file, the next write
// ends that line first, so the next line is never joined to it.
void LogManager::writeToLogFile(const std::string& bytes) {
    const std::string out = fileEndsInsideALine_ ? "\n" + bytes : bytes;
    const std::streamsize written = logFile.rdbuf()->sputn(out.data(), static_cast<std::streamsize>(out.size()));
    if (written > 0) {
        fileEndsInsideALine_ = out[static_cast<std::size_t>(written) - 1] != '\n';
    }
}

void LogManager::appendLog(std::string text) {
    if (logMode == 1) {
        if (logFile.is_open() && fileLogEnabled == 1) {
            checkAndBakupLogFile();
            if (logFile.is_open()) {
                writeStampedLine(text);
            }
        }
    } else if (logMode == 2) {
        Logger::getInstance()->log(Info, text);
    }
}

void LogManager::appendMsg(std::string text) { appendLog("[Msg]:" + text); }

void LogManager::appFunRunPoint(std::string text) { appendLog("run>: " + text); }

void LogManager::appFunBegin(std::string functionName) {
    appendLog("");
    appendLog(">> ++++++++++++++ [BEGIN]: " + functionName + " ++++++++++++++ ");
}

void LogManager::appFunEnd(std::string functionName) {
    appendLog(">> ************** [ END ]: " + functionName + " ************* ");
}

void LogManager::appendError(std::string position, std::string message) {
    if (logMode == 1) {
        appendLog("[ERROR Pos]: " + position);
        appendLog("[ERROR Msg]:" + message);
    } else if (logMode == 2) {
        Logger::getInstance()->log(Error, "[ERROR Pos]: " + position + "  [ERROR Msg]:" + message);
    }
}

void LogManager::appendError(int code, std::string position, std::string message) {
    if (code != 0) {
        appendError(position, message);
    }
}

int LogManager::checkAndBakupLogFile() {
    if (fileLogEnabled == 0) {
        return 0;
    }
    if (++backupCounter < kChecksPerSizeTest) {
        return 0;
    }
    backupCounter = 0;

    const std::string path = logFilePath();
    const int size = FileHelper::fileSizeByte(path);
    if (size <= kMaxLogBytes) {
        return 0;
    }
    // Empty the log only once the whole of it is in the backup. An
    // incomplete copy (a full disk, a process killed midway) never gets a
    // backup's name; what a killed backup left goes first.
    const std::string partial = logFolderPath + "\\" + kPartialBackupName;
    FileHelper::delFile(partial);
    if (FileHelper::copyFile(path, partial) != 0 || bytesInFile(partial) < static_cast<std::uint64_t>(size) ||
        !platform::renameFile(partial, backupNameFor(path)).ok()) {
        FileHelper::delFile(partial);
        return -1;
    }

    closeLogFile();
    std::ofstream truncate;
    openForWriting(truncate, path, std::ios::trunc);
    truncate.close();
    openLogFile();
    appendLog(kBackupMarker);
    return -2;
}

int LogManager::cleanLogFolder() {
    const int threshold = StringHelper::string2int(StringHelper::dateTo(-2));
    if (!FolderHelper::FolderExists(logFolderPath)) {
        return 0;
    }
    std::vector<std::string> names = FolderHelper::FilesInFolder(logFolderPath);
    // A backup in the making is no dated log: neither counted nor deleted.
    names.erase(std::remove(names.begin(), names.end(), kPartialBackupName), names.end());
    if (names.size() <= kFilesKeptUncleaned) {
        return 0;
    }
    for (const std::string& name : names) {
        // A name too short to hold a date reads as date 0, as a name without
        // a number there does.
        const int date = name.size() > kDateOffset ? StringHelper::string2int(name.substr(kDateOffset, kDateLength)) : 0;
        const std::string path = logFolderPath + "\\" + name;
        if (date < threshold && !isOpenLogFile(path)) {
            FileHelper::delFile(path);
        }
    }
    return 0;
}

bool LogManager::isOpenLogFile(const std::string& path) const {
    platform::FileIdentity identity;
    return openFileKnown_ && platform::identityOfEntry(path, identity) && identity.device == openFileDevice_ &&
           identity.inode == openFileInode_;
}

}  // namespace CorvaneSpace
