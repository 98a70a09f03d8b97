/*
 * Checks copying, deleting, reading, writing, sizes and timestamps of files by running the
 * functions on real files in a temporary folder. Most tests go through a table of cases and
 * compare the return code, the printed line and the state of the disk afterwards, since a failed
 * call must also leave files as they were. Timestamps use the packed DOS form, which the tests
 * build themselves with dos() and compare with the times the system reports. Write errors are
 * provoked by a file size limit, and that limit is set in a child process because it stays for the
 * rest of a process's life.
 */
#include "CVNCommonTools/FileHelper.h"

#include "support/ChildProcess.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using CorvaneSpace::FileHelper;
using cvntest::inChildProcess;
using cvntest::readWholeFile;
using cvntest::writeWholeFile;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace fs = std::filesystem;

namespace {

class FileHelperTest : public cvntest::TempWorkDirTest {};

// Packs a moment into 32 bits: years since 1980, month and day in the upper half, hour, minute and
// half seconds in the lower. For 2000-02-29 12:30:58 the date is 20 * 512 + 2 * 32 + 29 = 10333
// and the time 12 * 2048 + 30 * 32 + 29 = 25565. Nothing is checked, so that the tests can also
// build moments that do not exist, such as month 13.
std::uint32_t dos(int year, int month, int day, int hour, int minute, int second) {
    const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) |
                               (static_cast<std::uint32_t>(month) << 5) | static_cast<std::uint32_t>(day);
    const std::uint32_t time = (static_cast<std::uint32_t>(hour) << 11) |
                               (static_cast<std::uint32_t>(minute) << 5) | static_cast<std::uint32_t>(second / 2);
    return (date << 16) | time;
}

// The word struct is needed because a function of the same name hides the type. On failure the
// test is marked as failed and a status of zeros is returned.
struct stat statOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status;
}

void setTimes(const std::string& path, time_t seconds) {
    struct timespec times[2] = {};
    // The first entry is the access time, the second the modification time. The nanoseconds stay 0
    // from the initialisation.
    times[0].tv_sec = seconds;
    times[1].tv_sec = seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Makes writes beyond limit bytes fail with EFBIG instead of killing the
// process, so that a write error can be provoked inside the temporary folder.
void limitFileSize(rlim_t limit) {
    // Ignoring the signal must come first, as its default action would end the process at the
    // first write beyond the limit.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl {};
    rl.rlim_cur = limit;
    // The hard limit is lowered as well, and an ordinary process cannot raise that again. Call
    // this in a child process alone.
    rl.rlim_max = limit;
    ::setrlimit(RLIMIT_FSIZE, &rl);
}

// ---------------------------------------------------------------- copyFile

TEST_F(FileHelperTest, CopyFileReplacesTheTargetWithTheSourceBytes) {
    struct Case {
        std::string source;
        std::string oldTarget;  // empty: no target before
    };
    // The first case has 9 bytes, among them a zero byte, and replaces 29 older ones, so a copy
    // that stops at the zero or does not shorten the target would show. The last is 200003 bytes
    // long, to need more than a small buffer.
    const Case cases[] = {
        {std::string("bin\0ary\xFF\n", 9), "a much longer earlier content"},
        {"", "old"},
        {std::string(200000, 'x') + "end", ""},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(writeWholeFile("src", c.source));
        // Removes the result of the case before, so that an entry without an old target really
        // starts without one.
        fs::remove("dst");
        if (!c.oldTarget.empty()) {
            ASSERT_TRUE(writeWholeFile("dst", c.oldTarget));
        }
        CaptureStdout();
        EXPECT_EQ(FileHelper::copyFile("src", "dst"), 0);
        EXPECT_EQ(GetCapturedStdout(), "");
        EXPECT_EQ(readWholeFile("dst"), c.source) << c.source.size() << " bytes";
        EXPECT_TRUE(fs::is_regular_file("dst"));
    }
}

TEST_F(FileHelperTest, CopyFileGivesTheTargetTheSourceTimeAtTwoSecondResolution) {
    ASSERT_TRUE(writeWholeFile("src", "abc"));
    // An odd second: the DOS form keeps only even ones.
    setTimes("src", 1600000001);
    ASSERT_EQ(FileHelper::copyFile("src", "dst"), 0);
    const struct stat target = statOf("dst");
    EXPECT_EQ(target.st_mtim.tv_sec, 1600000000);
    // The access time is set along with the modification time, also rounded down to the even
    // second.
    EXPECT_EQ(target.st_atim.tv_sec, 1600000000);
    EXPECT_EQ(statOf("src").st_mtim.tv_sec, 1600000001);  // the source keeps its own
}

TEST_F(FileHelperTest, CopyFileReportsWhatCouldNotBeOpened) {
    ASSERT_TRUE(writeWholeFile("src", "abc"));
    fs::create_directory("folder");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    struct Case {
        const char* source;
        const char* target;
        int code;
        const char* line;
    };
    const Case cases[] = {
        {"missing", "dst", 1, "Error 1: Fail to open the source file.\n"},
        {"folder", "dst", 1, "Error 1: Fail to open the source file.\n"},
        {"fifo", "dst", 1, "Error 1: Fail to open the source file.\n"},  // does not wait for a writer
        {"src", "nofolder\\dst", 2, "Error 2: Fail to create the new file.\n"},
        {"src", "folder", 2, "Error 2: Fail to create the new file.\n"},
        {"src", "fifo", 2, "Error 2: Fail to create the new file.\n"},  // does not wait for a reader
    };
    // Code 1 stands for a problem with the source and code 2 for one with the target.
    for (const Case& c : cases) {
        CaptureStdout();
        EXPECT_EQ(FileHelper::copyFile(c.source, c.target), c.code) << c.source << " -> " << c.target;
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.source << " -> " << c.target;
        // A source that cannot be opened must not leave an empty target behind.
        EXPECT_FALSE(fs::exists("dst"));
    }
    EXPECT_TRUE(fs::is_directory("folder"));
}

TEST_F(FileHelperTest, CopyFileRefusesToCopyAFileOntoItself) {
    ASSERT_TRUE(writeWholeFile("a", "precious"));
    // A hard link is the same file under another name, so comparing paths would not notice it.
    // Opening such a target for writing would empty the source before it was read.
    fs::create_hard_link("a", "hardlink");
    for (const char* target : {"a", ".\\a", "hardlink"}) {
        CaptureStdout();
        EXPECT_EQ(FileHelper::copyFile("a", target), 2) << target;
        EXPECT_EQ(GetCapturedStdout(), "Error 2: The new file is the source file.\n");
        EXPECT_EQ(readWholeFile("a"), "precious");
    }
}

TEST_F(FileHelperTest, CopyFileReportsAFailedWriteOrReadInsteadOfSuccess) {
    ASSERT_TRUE(writeWholeFile("src", std::string(100000, 'y')));
    // The capture starts before the child is created, so the child inherits the redirected output
    // and its message can be compared here.
    CaptureStdout();
    const int code = inChildProcess([] {
        // The source has 100000 bytes, so the copy must fail after the first 4096. The code of
        // copyFile() comes back as the result of the child.
        limitFileSize(4096);
        return FileHelper::copyFile("src", "dst");
    });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(GetCapturedStdout(), "Error 2: Fail to write the new file.\n");

    // A regular file whose first read fails: the process's own memory at
    // address 0, which is never mapped. It is only read, never changed.
    std::FILE* probe = std::fopen("/proc/self/mem", "rb");
    if (probe == nullptr) {
        GTEST_SKIP() << "no /proc/self/mem to provoke a read error";
    }
    std::fclose(probe);
    CaptureStdout();
    // "C:" stands for the root folder, so this path reaches /proc/self/mem. Opening succeeds and
    // the error comes with the first read, which gives the other message of code 1.
    EXPECT_EQ(FileHelper::copyFile("C:\\proc\\self\\mem", "dst"), 1);
    EXPECT_EQ(GetCapturedStdout(), "Error 1: Fail to read the source file.\n");
}

// ---------------------------------------------------------------- DOS times

TEST_F(FileHelperTest, DosTimeRoundTripsThroughAFile) {
    ASSERT_TRUE(writeWholeFile("f", "x"));
    // The first and last entries are the ends of the range: the year has seven bits, and 1980 +
    // 127 = 2107.
    const std::uint32_t values[] = {
        dos(1980, 1, 1, 0, 0, 0),
        dos(2000, 2, 29, 12, 30, 58),
        dos(2024, 12, 31, 23, 59, 58),
        dos(2050, 6, 15, 8, 0, 2),  // bit 31 set
        dos(2107, 12, 31, 23, 59, 58),
    };
    for (std::uint32_t value : values) {
        // The function takes a pointer to changeable text, so a literal cannot be passed directly.
        char path[] = "f";
        ASSERT_EQ(FileHelper::Directory_SetDosTime(path, value), 1) << std::hex << value;
        long read = 0;
        ASSERT_EQ(FileHelper::getFileDosTime(path, &read), 1);
        // The 32-bit value, sign-extended into long.
        EXPECT_EQ(read, static_cast<long>(static_cast<std::int32_t>(value))) << std::hex << value;
        const struct stat status = statOf("f");
        EXPECT_EQ(status.st_atim.tv_sec, status.st_mtim.tv_sec);
    }
    long late = 0;
    char path[] = "f";
    ASSERT_EQ(FileHelper::Directory_SetDosTime(path, dos(2050, 1, 1, 0, 0, 0)), 1);
    ASSERT_EQ(FileHelper::getFileDosTime(path, &late), 1);
    EXPECT_LT(late, 0);
}

TEST_F(FileHelperTest, GetFileDosTimeLeavesTheValueWhenThereIsNone) {
    ASSERT_TRUE(writeWholeFile("old", "x"));
    setTimes("old", 0);  // 1970: before the DOS form begins
    ASSERT_TRUE(writeWholeFile("future", "x"));
    // The first second of 2108 in UTC, just past the last year that the seven bits can hold.
    setTimes("future", 4354819200);  // 2108
    for (const char* name : {"missing", "old", "future"}) {
        // The string supplies changeable text, which the parameter type asks for.
        std::string path = name;
        // An arbitrary value that must still be there after the call, because 0 is returned
        // without writing to it.
        long value = 12345;
        EXPECT_EQ(FileHelper::getFileDosTime(&path[0], &value), 0) << name;
        EXPECT_EQ(value, 12345) << name;
    }
    // Without a source time there is nothing to pass on, so the call reports 1 and the target
    // keeps its date.
    EXPECT_EQ(FileHelper::copyFileDate("missing", "old"), 1);
    EXPECT_EQ(statOf("old").st_mtim.tv_sec, 0);
}

TEST_F(FileHelperTest, SetDosTimeRejectsValuesThatNameNoMoment) {
    ASSERT_TRUE(writeWholeFile("f", "x"));
    setTimes("f", 1234567890);
    // Each value breaks a single rule and still fits its bit field, so no neighbouring field is
    // disturbed. The last one clears the five lowest bits and puts 30 there, which means 30 * 2 =
    // 60 seconds.
    const std::uint32_t invalid[] = {
        dos(2020, 0, 10, 1, 1, 0),    // month 0
        dos(2020, 13, 10, 1, 1, 0),   // month 13
        dos(2020, 5, 0, 1, 1, 0),     // day 0
        dos(2020, 4, 31, 1, 1, 0),    // April has 30 days
        dos(2021, 2, 29, 1, 1, 0),    // not a leap year
        dos(2020, 5, 10, 24, 0, 0),   // hour 24
        dos(2020, 5, 10, 1, 60, 0),   // minute 60
        (dos(2020, 5, 10, 1, 1, 0) & 0xFFFFFFE0u) | 30u,  // 60 seconds
    };
    for (std::uint32_t value : invalid) {
        char path[] = "f";
        EXPECT_EQ(FileHelper::Directory_SetDosTime(path, value), 0) << std::hex << value;
        // Checked after each value, so a rejected one may not change the file even in part.
        EXPECT_EQ(statOf("f").st_mtim.tv_sec, 1234567890) << std::hex << value;
    }
    char missing[] = "missing";
    EXPECT_EQ(FileHelper::Directory_SetDosTime(missing, dos(2020, 5, 10, 1, 1, 0)), 0);
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(FileHelperTest, SetDosTimeWorksOnAFolder) {
    fs::create_directory("dir");
    // The separator at the end must be accepted. The time is then read back through the plain
    // name.
    char path[] = "dir\\";
    ASSERT_EQ(FileHelper::Directory_SetDosTime(path, dos(2001, 9, 9, 1, 46, 40)), 1);
    long value = 0;
    char plain[] = "dir";
    ASSERT_EQ(FileHelper::getFileDosTime(plain, &value), 1);
    // No sign conversion is needed, because the year 2001 leaves the top bit clear.
    EXPECT_EQ(value, static_cast<long>(dos(2001, 9, 9, 1, 46, 40)));
}

// ---------------------------------------------------------------- delete, exists, size, name

TEST_F(FileHelperTest, DelFileRemovesFilesAndLinksButNeverFolders) {
    ASSERT_TRUE(writeWholeFile("f", "x"));
    fs::create_directory("dir");
    ASSERT_TRUE(writeWholeFile("real", "kept"));
    fs::create_symlink("real", "link");
    fs::create_directory_symlink("dir", "dirlink");

    EXPECT_EQ(FileHelper::delFile("f"), 0);
    EXPECT_FALSE(fs::exists("f"));
    EXPECT_EQ(FileHelper::delFile("dir"), -1);
    EXPECT_TRUE(fs::is_directory("dir"));
    EXPECT_EQ(FileHelper::delFile("missing"), -1);
    // Deleting a link removes the link itself. Its target keeps its content, and the same holds
    // below for a link to a folder.
    EXPECT_EQ(FileHelper::delFile("link"), 0);
    EXPECT_EQ(readWholeFile("real"), "kept");
    EXPECT_EQ(FileHelper::delFile("dirlink"), 0);
    EXPECT_TRUE(fs::is_directory("dir"));
}

TEST_F(FileHelperTest, IsFileExistsForFilesAndFolders) {
    ASSERT_TRUE(writeWholeFile("f", "x"));
    fs::create_directory("dir");
    EXPECT_TRUE(FileHelper::isFileExists("f"));
    EXPECT_TRUE(FileHelper::isFileExists("dir"));
    EXPECT_TRUE(FileHelper::isFileExists("C:" + workDir() + "\\f"));  // "C:" is the root
    EXPECT_FALSE(FileHelper::isFileExists("missing"));
    EXPECT_FALSE(FileHelper::isFileExists("D:" + workDir() + "\\f"));  // no such drive
    EXPECT_FALSE(FileHelper::isFileExists(""));
}

TEST_F(FileHelperTest, FileSizeBytePrintsTheSizeOfAReadableFileOnly) {
    ASSERT_TRUE(writeWholeFile("five", "12345"));
    ASSERT_TRUE(writeWholeFile("empty", ""));
    fs::create_directory("dir");
    struct Case {
        const char* path;
        int size;
        const char* printed;
    };
    // An empty file and a missing one both return 0. They differ in the output, which is "0" for
    // the first and nothing for the second.
    const Case cases[] = {
        {"five", 5, "5\n"}, {"empty", 0, "0\n"}, {"missing", 0, ""}, {"dir", 0, ""},
    };
    for (const Case& c : cases) {
        CaptureStdout();
        EXPECT_EQ(FileHelper::fileSizeByte(c.path), c.size) << c.path;
        EXPECT_EQ(GetCapturedStdout(), c.printed) << c.path;
    }
}

TEST_F(FileHelperTest, FileSizeByteOfAFileOfThreeGibibytesIsNotNegative) {
    {
        std::FILE* f = std::fopen("big", "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    fs::resize_file("big", 3ull << 30);  // sparse: takes no room on the disk
    CaptureStdout();
    EXPECT_EQ(FileHelper::fileSizeByte("big"), INT_MAX);
    // 3 * 2^30 = 3221225472 is above INT_MAX. Cut to 32 bits it would read as -1073741824, so the
    // return value stops at INT_MAX and the full size is printed.
    EXPECT_EQ(GetCapturedStdout(), "3221225472\n");
}

TEST(FileHelperNameTest, FileNameIsTheLastNonEmptyComponent) {
    struct Case {
        const char* path;
        const char* name;
    };
    // Both kinds of separator count, even mixed in one path. Separators at the end are skipped, so
    // "C:\\data\\log\\" gives "log", and a path of separators alone gives an empty name.
    const Case cases[] = {
        {"C:\\data\\log\\a.txt", "a.txt"},
        {"C:/data/log/a.txt", "a.txt"},
        {"C:\\data/log\\a.txt", "a.txt"},
        {"C:\\data\\log\\", "log"},
        {"a.txt", "a.txt"},
        {"", ""},
        {"\\\\", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileHelper::fileNameFromFullPath(c.path), c.name) << c.path;
    }
}

// ---------------------------------------------------------------- readFile, writeFile

TEST_F(FileHelperTest, WriteThenReadGivesTheSameBytes) {
    // The count of 12 takes in the zero that ends the literal, so the data has one zero byte
    // inside and another at its end.
    std::string data("zero\0byte\x80\xFF", 12);
    EXPECT_EQ(FileHelper::writeFile("f", &data[0], static_cast<int>(data.size())), 0);
    char* buffer = nullptr;
    int length = -1;
    ASSERT_EQ(FileHelper::readFile("f", buffer, length), 0);
    ASSERT_NE(buffer, nullptr);
    // The string is built with the returned length, since the data may hold zero bytes and cannot
    // be measured as text.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(length)), data);
    // The buffer belongs to the caller and has to be released with delete[].
    delete[] buffer;
}

TEST_F(FileHelperTest, EmptyFilesReadAndWriteAsNoBytes) {
    ASSERT_TRUE(writeWholeFile("f", "earlier content"));
    char data[] = "ignored";
    // Writing 0 bytes still opens and empties the file, so the earlier content is gone.
    EXPECT_EQ(FileHelper::writeFile("f", data, 0), 0);
    EXPECT_EQ(readWholeFile("f"), "");
    char* buffer = nullptr;
    int length = -1;
    EXPECT_EQ(FileHelper::readFile("f", buffer, length), 0);
    EXPECT_NE(buffer, nullptr);  // still the caller's to release
    EXPECT_EQ(length, 0);
    delete[] buffer;
}

TEST_F(FileHelperTest, ReadFileOfWhatCannotBeReadGivesNoBuffer) {
    fs::create_directory("dir");
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    ASSERT_TRUE(writeWholeFile("big", ""));
    fs::resize_file("big", 3ull << 30);  // sparse; too long for an int length
    for (const char* path : {"missing", "dir", "fifo", "big"}) {
        // The pointer starts out at a local array, so the call must neither release nor keep the
        // old value. It has to be null afterwards, and the length 0.
        char stale[] = "stale";
        char* buffer = stale;
        int length = 99;
        EXPECT_EQ(FileHelper::readFile(path, buffer, length), -1) << path;
        EXPECT_EQ(buffer, nullptr) << path;
        EXPECT_EQ(length, 0) << path;
    }
}

TEST_F(FileHelperTest, WriteFileReportsFailures) {
    char data[] = "abc";
    fs::create_directory("dir");
    EXPECT_EQ(FileHelper::writeFile("nofolder\\f", data, 3), -1);
    EXPECT_EQ(FileHelper::writeFile("dir", data, 3), -1);
    // A negative length and a null pointer with a length are refused before the file is opened, so
    // no empty file is created.
    EXPECT_EQ(FileHelper::writeFile("f", data, -1), -1);
    EXPECT_EQ(FileHelper::writeFile("f", nullptr, 3), -1);
    EXPECT_FALSE(fs::exists("f"));  // refused arguments touch no file

    std::string big(100000, 'z');
    const int code = inChildProcess([&big] {
        limitFileSize(4096);
        // An exit code cannot carry -1, so the child turns the expected result into 0 and anything
        // else into 1.
        return FileHelper::writeFile("f", &big[0], static_cast<int>(big.size())) == -1 ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

}  // namespace
