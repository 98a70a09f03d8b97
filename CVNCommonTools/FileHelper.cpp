/*
 * Copies, reads, writes and deletes files through the platform classes, and carries last-write
 * times from one file to another in packed DOS form. copyFile lets copyContent move the bytes,
 * turns its outcome into a printed line and a code, and then calls copyFileDate. That in turn
 * chains getFileDosTime, which packs a local time, and Directory_SetDosTime, which unpacks and
 * applies it. The two packing helpers must stay exact mirrors of each other, or copied files get
 * wrong times.
 */
#include "CVNCommonTools/FileHelper.h"

#include "CVNCommonTools/StringHelper.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/FileTimes.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"

#include <climits>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

namespace CorvaneSpace {
namespace {

const int kFirstDosYear = 1980;
// The year has seven bits, so 127 is the largest offset from 1980 that fits.
const int kLastDosYear = 1980 + 127;

bool isLeapYear(int year) {
    // Within 1980 to 2107 the century rule matters twice: 2000 is a leap year, 2100 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month indexes the table unchecked, so callers must pass 1 to 12.
    return (month == 2 && isLeapYear(year)) ? 29 : days[month - 1];
}

// Packs a local broken-down time; false when its year lies outside the
// range of the form. Seconds below two are dropped, as the form demands.
bool packDosDateTime(const std::tm& local, std::uint32_t& packed) {
    // std::tm counts years from 1900 and, further down, months from 0, hence the two corrections.
    const int year = local.tm_year + 1900;
    if (year < kFirstDosYear || year > kLastDosYear) {
        return false;
    }
    // Second 60 would be stored as 30 and come back as 60, which unpackDosDateTime refuses.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second
    // 17 May 2024 gives 44 << 9 | 5 << 5 | 17 = 0x58B1.
    const std::uint32_t date = (static_cast<std::uint32_t>(year - kFirstDosYear) << 9) |
                               (static_cast<std::uint32_t>(local.tm_mon + 1) << 5) |
                               static_cast<std::uint32_t>(local.tm_mday);
    // 13:45:31 gives 13 << 11 | 45 << 5 | 15 = 0x6DAF; the odd second is lost, and unpacking
    // yields 13:45:30.
    const std::uint32_t time = (static_cast<std::uint32_t>(local.tm_hour) << 11) |
                               (static_cast<std::uint32_t>(local.tm_min) << 5) |
                               static_cast<std::uint32_t>(second / 2);
    packed = (date << 16) | time;
    return true;
}

// Unpacks into a local broken-down time; false for a value that names no
// moment (month 0 or 13, day 0 or past the month's end, hour 24, minute 60,
// seconds 60 and above).
bool unpackDosDateTime(std::uint32_t packed, std::tm& local) {
    const std::uint32_t date = packed >> 16;
    const std::uint32_t time = packed & 0xFFFFu;
    // Seven bits reach at most 2107, so the year needs no range test below, unlike the other
    // fields, whose bits can hold more than a date or time allows.
    const int year = kFirstDosYear + static_cast<int>(date >> 9);
    const int month = static_cast<int>((date >> 5) & 0x0Fu);
    const int day = static_cast<int>(date & 0x1Fu);
    const int hour = static_cast<int>(time >> 11);
    const int minute = static_cast<int>((time >> 5) & 0x3Fu);
    const int second = static_cast<int>(time & 0x1Fu) * 2;
    // The month is tested before daysInMonth is called, which keeps its table index in range.
    // Seconds are doubled, so the stored values 30 and 31 appear here as 60 and 62.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 58) {
        return false;
    }
    std::tm result{};
    result.tm_year = year - 1900;
    result.tm_mon = month - 1;
    result.tm_mday = day;
    result.tm_hour = hour;
    result.tm_min = minute;
    result.tm_sec = second;
    result.tm_isdst = -1;  // whatever daylight saving time says for that day
    local = result;
    return true;
}

// The copy's own steps, so that copyFile reports each failure with one line.
enum class CopyOutcome { Copied, SourceNotOpened, SourceNotRead, TargetNotCreated, TargetIsSource, TargetNotWritten };

CopyOutcome copyContent(const std::string& source, const std::string& target) {
    platform::InputFile in;
    // The source is opened first, so a missing source never creates or empties a target.
    if (!in.open(source).ok()) {
        return CopyOutcome::SourceNotOpened;
    }
    // The target is opened without truncating it: were it the source under
    // another name (a hard link, ".\a" for "a"), truncating would destroy
    // the very bytes that are to be copied.
    platform::OutputFile out;
    if (!out.open(target).ok()) {
        return CopyOutcome::TargetNotCreated;
    }
    if (out.identity() == in.identity()) {
        return CopyOutcome::TargetIsSource;
    }
    // Without this, a longer old target would keep its tail behind the new bytes. It must follow
    // the identity test above.
    if (!out.truncate().ok()) {
        return CopyOutcome::TargetNotWritten;
    }
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        std::size_t count = 0;
        if (!in.read(buffer.data(), buffer.size(), count).ok()) {
            return CopyOutcome::SourceNotRead;
        }
        // A successful read of no bytes marks the end of the file; an empty source ends here at
        // once and leaves an empty target.
        if (count == 0) {
            break;
        }
        if (!out.write(buffer.data(), count).ok()) {
            return CopyOutcome::TargetNotWritten;
        }
    }
    // Closing can still report a failed write, so the copy counts as done only after it succeeds.
    if (!out.close().ok()) {
        return CopyOutcome::TargetNotWritten;
    }
    in.close();
    return CopyOutcome::Copied;
}

void printLine(const char* text) {
    std::cout << text << std::endl;
}

}  // namespace

int FileHelper::copyFile(std::string source, std::string target) {
    switch (copyContent(source, target)) {
    case CopyOutcome::Copied:
        break;
    case CopyOutcome::SourceNotOpened:
        printLine("Error 1: Fail to open the source file.");
        return 1;
    case CopyOutcome::SourceNotRead:
        printLine("Error 1: Fail to read the source file.");
        return 1;
    case CopyOutcome::TargetNotCreated:
        printLine("Error 2: Fail to create the new file.");
        return 2;
    case CopyOutcome::TargetIsSource:
        printLine("Error 2: The new file is the source file.");
        return 2;
    case CopyOutcome::TargetNotWritten:
        printLine("Error 2: Fail to write the new file.");
        return 2;
    }
    // The times go on only now, after the target's last write.
    copyFileDate(source, target);
    // The result of copyFileDate is not part of the answer: a source dated before 1980 is still
    // copied with code 0, only without its time.
    return 0;
}

int FileHelper::copyFileDate(std::string source, std::string target) {
    long packed = 0;
    // source and target are this method's own copies, so handing out a char* into them cannot
    // touch the caller's strings.
    if (getFileDosTime(&source[0], &packed) != 1) {
        return 1;
    }
    // From 2044 on the year offset reaches 64 and sets bit 31, which makes packed negative; the
    // cast to unsigned int brings back the original 32 bits.
    return Directory_SetDosTime(&target[0], static_cast<unsigned int>(packed)) == 1 ? 0 : 1;
}

int FileHelper::getFileDosTime(char* path, long* dosTime) {
    if (path == nullptr || dosTime == nullptr) {
        return 0;
    }
    std::int64_t seconds = 0;
    if (!platform::lastWriteTime(path, seconds).ok()) {
        return 0;
    }
    std::tm local{};
    std::uint32_t packed = 0;
    // *dosTime is written only after both conversions succeed, so a failure leaves the caller's
    // value alone.
    if (!platform::toLocalTime(seconds, local) || !packDosDateTime(local, packed)) {
        return 0;
    }
    // The 32-bit value, sign-extended where long is wider.
    *dosTime = static_cast<long>(static_cast<std::int32_t>(packed));
    return 1;
}

int FileHelper::Directory_SetDosTime(char* path, unsigned int dosTime) {
    if (path == nullptr) {
        return 0;
    }
    std::tm local{};
    std::int64_t seconds = 0;
    // Both conversions come before the file is touched, so a value that names no moment changes
    // nothing.
    if (!unpackDosDateTime(static_cast<std::uint32_t>(dosTime), local) || !platform::fromLocalTime(local, seconds)) {
        return 0;
    }
    return platform::setFileTimes(path, seconds).ok() ? 1 : 0;
}

int FileHelper::delFile(std::string path) {
    return platform::removeFile(path).ok() ? 0 : -1;
}

bool FileHelper::isFileExists(std::string path) {
    return platform::pathExists(path);
}

int FileHelper::fileSizeByte(std::string path) {
    platform::InputFile file;
    if (!file.open(path).ok()) {
        return 0;
    }
    const std::uint64_t size = file.size();
    std::cout << std::to_string(size) << std::endl;
    // A file of 3 GiB prints 3221225472 but returns INT_MAX. LogManager compares this result with
    // its size limit, so a large file must never come out negative.
    return size > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(size);
}

std::string FileHelper::fileNameFromFullPath(std::string path) {
    // Unifies the separators, so that "C:/a/b.txt" splits at "\" and yields "b.txt".
    StringHelper::string_replace(path, "/", "\\");
    const std::vector<std::string> pieces = StringHelper::splitString(path, "\\");
    return pieces.empty() ? std::string() : pieces.back();
}

int FileHelper::readFile(const char* path, char*& buffer, int& length) {
    // Set before any check, so that each failure leaves the caller with null and 0.
    buffer = nullptr;
    length = 0;
    if (path == nullptr) {
        return -1;
    }
    platform::InputFile file;
    // The length goes back as an int, which sets the upper limit on the size.
    if (!file.open(path).ok() || file.size() > static_cast<std::uint64_t>(INT_MAX)) {
        return -1;
    }
    const std::size_t size = static_cast<std::size_t>(file.size());
    char* data = new char[size];
    // data[0, got) holds the file's first bytes.
    std::size_t got = 0;
    // One read may deliver less than was asked for, so the loop goes on until size bytes have
    // arrived. Reading nothing before that point has to end it, or it would spin forever.
    while (got < size) {
        std::size_t count = 0;
        if (!file.read(data + got, size - got, count).ok() || count == 0) {
            delete[] data;  // a read error, or the file shrank meanwhile
            return -1;
        }
        got += count;
    }
    // The caller takes ownership only here, once the buffer is full; the failure path above
    // releases it itself.
    buffer = data;
    length = static_cast<int>(size);
    return 0;
}

int FileHelper::writeFile(const char* path, char* data, int length) {
    // Checked before the file is opened, because truncating would already destroy its old content.
    // Null data with length 0 passes and leaves an empty file.
    if (path == nullptr || length < 0 || (data == nullptr && length > 0)) {
        return -1;
    }
    platform::OutputFile file;
    // The order matters, and the first failure skips the remaining steps: truncating removes the
    // old bytes before the new ones go in, and closing comes last because it can still report a
    // write error.
    if (!file.open(path).ok() || !file.truncate().ok() ||
        !file.write(data, static_cast<std::size_t>(length)).ok() || !file.close().ok()) {
        return -1;
    }
    return 0;
}

}  // namespace CorvaneSpace
