/*
 * Checks size measuring, free-space checks and path classification against a real Linux file
 * system, using paths written in the Windows manner. Drive C: stands for the root volume, and the
 * other drive tried, D:, does not exist. Tests that need files create them under relative names in
 * a temporary folder, with sparse files standing in for very large ones. Several functions also
 * print to standard output, so that text is captured and compared along with the results. Free
 * space changes while the tests run, which is why those checks are repeated until two readings
 * agree.
 */
#include "CVNCommonTools/DiskHelper.h"

#include "CVNCommonTools/StringHelper.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

using CorvaneSpace::DiskHelper;
using CorvaneSpace::ResultMsg;
using CorvaneSpace::StringHelper;
using cvntest::writeWholeFile;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace fs = std::filesystem;

namespace {

class DiskHelperTest : public cvntest::TempWorkDirTest {};

// The middle of the refusal message: the drive letter goes before it, the free KiB and a "k"
// behind it, as in "D", this text, "-1k".
const char kNoRoom[] = "盘(目标磁盘)空间不够. 目标磁盘剩余：";

// Free KiB of the root's volume, all free blocks counted.
double rootFreeK() {
    // f_bfree also counts blocks reserved for the superuser, which f_bavail would leave out.
    // Blocks are f_frsize bytes long, so 1000 free blocks of 4096 bytes give 4000 KiB.
    struct statvfs volume {};
    EXPECT_EQ(::statvfs("/", &volume), 0);
    return static_cast<double>(volume.f_bfree) * static_cast<double>(volume.f_frsize) / 1024.0;
}

// Other processes change the free space all the time; a check counts only
// when the space did not change around it. Returns false when it never held
// still.
template <typename Check>
bool whileFreeSpaceHoldsStill(Check check) {
    // Gives up after 50 attempts, so a busy disk cannot keep the test running for ever.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const double before = DiskHelper::getDiskFreeSpaceK("C");
        const bool passed = check(before);
        // The verdict counts when the readings before and after the check are equal. In other
        // attempts it is thrown away, so a check should return its verdict and not use EXPECT for
        // anything that depends on the free space.
        if (DiskHelper::getDiskFreeSpaceK("C") == before) {
            EXPECT_TRUE(passed) << "free KiB " << before;
            return true;
        }
    }
    return false;
}

// Growing the file by resize_file() sets its length without writing data, so it takes up almost no
// disk space. A failed ASSERT leaves just this helper, and the calling test goes on.
void makeSparseFile(const std::string& path, std::uintmax_t size) {
    ASSERT_TRUE(writeWholeFile(path, ""));
    fs::resize_file(path, size);
}

// ---------------------------------------------------------------- host program

TEST(DiskHelperProcessTest, CheckProcessNamesThisTestProgram) {
    // Both strings start with other text to show that they are replaced and not appended to.
    std::string path = "stale";
    std::string name = "stale";
    DiskHelper::CheckProcess(path, name);
    const fs::path expected = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(path, expected.string());
    EXPECT_EQ(name, expected.filename().string());
    // Compares the beginning of the name alone, so that a copy called "DiskHelperTest-copy" passes
    // as well.
    EXPECT_EQ(name.find("DiskHelperTest"), 0u) << name;
}

TEST_F(DiskHelperTest, CheckProcessGivesALongPathWhole) {
    // A copy of this program, deep enough that its path passes 259 characters,
    // runs the test above.
    const std::string deep = std::string(100, 'd') + "/" + std::string(100, 'e') + "/" + std::string(100, 'f');
    // The three names with their separators make 302 characters, while each stays below the usual
    // Linux limit of 255 for a single name.
    fs::create_directories(deep);
    const std::string copy = workDir() + "/" + deep + "/DiskHelperTest-copy";
    ASSERT_GT(copy.size(), 300u);
    fs::copy_file("/proc/self/exe", copy);
    // The copy must be executable to be started below.
    fs::permissions(copy, fs::perms::owner_all);
    const pid_t pid = ::fork();
    // The child replaces itself with the copy. The filter limits it to one test, as otherwise the
    // copy would reach this test and start further copies. Code 127 is returned if the start
    // fails, and _exit() leaves without running the parent's exit handlers a second time.
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
        ::execl(copy.c_str(), copy.c_str(), "--gtest_filter=DiskHelperProcessTest.CheckProcessNamesThisTestProgram",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code has a meaning only after a normal exit, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// ---------------------------------------------------------------- sizes

TEST_F(DiskHelperTest, FileSizeBytePrintsTheTrueSize) {
    ASSERT_TRUE(writeWholeFile("five", "12345"));
    makeSparseFile("big", 5ull << 30);
    CaptureStdout();
    EXPECT_EQ(DiskHelper::fileSizeByte("five"), 5);
    EXPECT_EQ(DiskHelper::fileSizeByte("missing"), 0);
    // The return value is an int and stops at INT_MAX, while the printed text gives the full 5 *
    // 2^30 = 5368709120 bytes. The missing file prints nothing.
    EXPECT_EQ(DiskHelper::fileSizeByte("big"), INT_MAX);
    EXPECT_EQ(GetCapturedStdout(), "5\n5368709120\n");
}

TEST_F(DiskHelperTest, FolderSizeAddsEachFolderAfterItsSubFolders) {
    fs::create_directories("tree/sub");
    ASSERT_TRUE(writeWholeFile("tree/a", std::string(1536, 'a')));
    ASSERT_TRUE(writeWholeFile("tree/sub/b", std::string(512, 'b')));
    fs::create_directory_symlink("../../tree", "tree/sub/loop");  // never followed
    double total = 10.0;
    EXPECT_EQ(DiskHelper::folderSizeK("tree", total), 0);
    // The size is added to what the variable already held: 10 + (1536 + 512) / 1024 = 12.
    EXPECT_DOUBLE_EQ(total, 12.0);

    double untouched = 3.0;
    // The two-character name is answered with 1, the longer names below with 0. In all three calls
    // the total stays as it was.
    EXPECT_EQ(DiskHelper::folderSizeK("ab", untouched), 1);
    EXPECT_EQ(DiskHelper::folderSizeK("  tree  ", untouched), 0);  // not found as given: adds nothing
    EXPECT_EQ(DiskHelper::folderSizeK("missing", untouched), 0);
    EXPECT_DOUBLE_EQ(untouched, 3.0);
}

TEST_F(DiskHelperTest, FolderSizeLeavesOutNamesHoldingABackslash) {
    // Joined as "box\\F\\..\\big" these would be measured in box, outside F.
    fs::create_directories("box/F/..\\big");
    // This is the folder a wrongly joined path would lead to. Its 4096 bytes would show up as 4
    // KiB too many.
    fs::create_directories("box/big");
    ASSERT_TRUE(writeWholeFile("box/big/huge", std::string(4096, 'h')));
    ASSERT_TRUE(writeWholeFile("box/F/own", std::string(1024, 'o')));
    ASSERT_TRUE(writeWholeFile("box/F/..\\big/inner", std::string(512, 'i')));
    ASSERT_TRUE(writeWholeFile("box/F/..\\odd", std::string(2048, 'd')));
    double total = 0.0;
    EXPECT_EQ(DiskHelper::folderSizeK("box\\F", total), 0);
    // The 1024 bytes of "own" alone make 1 KiB. The 512 and 2048 bytes under names with a
    // backslash are left out.
    EXPECT_DOUBLE_EQ(total, 1.0);
}

TEST_F(DiskHelperTest, FolderSizeOfManyGibibytesDoesNotWrap) {
    fs::create_directory("huge");
    makeSparseFile("huge/one", 3ull << 30);
    makeSparseFile("huge/two", 3ull << 30);
    double total = 0.0;
    EXPECT_EQ(DiskHelper::folderSizeK("huge\\", total), 0);
    // 6 GiB is more than a 32-bit byte count can hold. Such a count would wrap round and leave 2
    // GiB.
    EXPECT_DOUBLE_EQ(total, 6.0 * 1024 * 1024);
}

// ---------------------------------------------------------------- free space

TEST(DiskHelperSpaceTest, FreeSpaceOfDriveCIsTheRootVolumeInKibibytes) {
    const bool measured = whileFreeSpaceHoldsStill([](double freeK) {
        const double viaStatvfs = rootFreeK();
        // Comparing doubles exactly works here because both come from whole numbers of bytes
        // divided by 1024. The lower-case drive letter must give the same value.
        return freeK == viaStatvfs && DiskHelper::getDiskFreeSpaceK("c") == freeK;
    });
    // A disk that is always in use says nothing about the code, so the test is skipped and not
    // failed.
    if (!measured) {
        GTEST_SKIP() << "the free space never held still";
    }
    EXPECT_EQ(DiskHelper::getDiskFreeSpaceK("D"), -1.0);
    EXPECT_EQ(DiskHelper::getDiskFreeSpaceK(""), -1.0);
}

TEST(DiskHelperSpaceTest, IsDiskEnoughUpToExactlyTheFreeSpace) {
    const bool measured = whileFreeSpaceHoldsStill([](double freeK) {
        // The limit is inclusive: a need equal to the free space passes, and one KiB more is
        // refused.
        const ResultMsg exact = DiskHelper::isDiskEnough("C:\\data", freeK);
        const ResultMsg tooMuch = DiskHelper::isDiskEnough("C:\\data", freeK + 1.0);
        return exact.code == 0 && exact.msg.empty() && tooMuch.code == 1 &&
               tooMuch.msg == "C" + std::string(kNoRoom) + StringHelper::doubleTostring(freeK) + "k";
    });
    if (!measured) {
        GTEST_SKIP() << "the free space never held still";
    }
}

TEST(DiskHelperSpaceTest, IsDiskEnoughRefusesBadPathsAndUnreadableDrives) {
    // What these have in common is that no separator follows a drive and colon, so "C:" alone is
    // refused too.
    for (const char* target : {"data\\x", "C:", "C", ""}) {
        const ResultMsg r = DiskHelper::isDiskEnough(target, 1.0);
        EXPECT_EQ(r.code, 1) << target;
        EXPECT_EQ(r.msg, "路径格式不正确!") << target;
    }
    // A drive whose space cannot be read has no room, even for nothing.
    for (double need : {1.0, 0.0, -5.0}) {
        const ResultMsg r = DiskHelper::isDiskEnough("D:\\data", need);
        EXPECT_EQ(r.code, 1) << need;
        EXPECT_EQ(r.msg, "D" + std::string(kNoRoom) + "-1k") << need;
    }
    // A need of 0 passes on a drive that can be read, unlike on drive D above.
    EXPECT_EQ(DiskHelper::isDiskEnough("C:\\data", 0.0).code, 0);
}

TEST_F(DiskHelperTest, IsDiskEnoughForASourceMeasuresItFirst) {
    ASSERT_TRUE(writeWholeFile("file.txt", "12345"));
    fs::create_directory("dir");
    CaptureStdout();
    EXPECT_EQ(DiskHelper::isDiskEnough("file.txt", "C:\\x").code, 0);
    EXPECT_EQ(DiskHelper::isDiskEnough("dir", "C:\\x").code, 0);
    const ResultMsg missing = DiskHelper::isDiskEnough("missing", "C:\\x");
    // The output is compared as a whole. A file gives its line and its size, while a folder or a
    // missing path gives its line twice.
    EXPECT_EQ(GetCapturedStdout(),
              "it's a file\n5\n"
              "it's a folder\nit's a folder\n"
              "error, doesn't exist\nerror, doesn't exist\n");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.msg, "路径不合理");
    // A separator behind a file name names nothing, not a file of 0 bytes.
    CaptureStdout();
    const ResultMsg behindAFile = DiskHelper::isDiskEnough("file.txt\\", "C:\\x");
    EXPECT_EQ(GetCapturedStdout(), "error, doesn't exist\nerror, doesn't exist\n");
    EXPECT_EQ(behindAFile.code, 1);
    EXPECT_EQ(behindAFile.msg, "路径不合理");

    // A source larger than any disk is not measured as less than 2 GiB.
    fs::create_directory("huge");
    // 2^43 bytes are far above what an int can hold. Measured with fileSizeByte(), the source
    // would be cut to INT_MAX bytes and seem to fit.
    makeSparseFile("huge/f", 1ull << 43);  // 8 TiB, sparse
    CaptureStdout();
    EXPECT_EQ(DiskHelper::isDiskEnough("huge/f", "C:\\x").code, 1);
    EXPECT_EQ(DiskHelper::isDiskEnough("huge", "C:\\x").code, 1);
    // Ends the capture, which must happen before another can start. The text itself does not
    // matter here.
    GetCapturedStdout();
}

// ---------------------------------------------------------------- classification

TEST(DiskHelperPathTest, PathTypeByTheTextAlone) {
    struct Case {
        const char* path;
        int code;
        const char* msg;
    };
    // The last name decides: a dot with something behind it makes a file, so "b." and the dot in
    // "a.d" do not count. A path needs a drive at the front and no second colon. None of these
    // paths has to exist.
    const Case cases[] = {
        {"C:\\a\\b.txt", 1, "file"},
        {"C:/a/b.txt", 1, "file"},
        {"C:\\a\\b.txt\\", 1, "file"},
        {"C:\\a\\b", 0, "folder"},
        {"C:\\a.d\\b", 0, "folder"},
        {"C:/a.d/b", 0, "folder"},
        {"C:\\a\\b.", 0, "folder"},
        {"a\\b.txt", -1, "路径格式错误"},
        {"C:\\a:b", -1, "路径格式错误"},
        {"", -1, "路径格式错误"},
    };
    for (const Case& c : cases) {
        const ResultMsg r = DiskHelper::pathType(c.path);
        EXPECT_EQ(r.code, c.code) << c.path;
        EXPECT_EQ(r.msg, c.msg) << c.path;
    }
}

TEST_F(DiskHelperTest, PathTypeExistedLooksThePathUp) {
    fs::create_directory("dir");
    ASSERT_TRUE(writeWholeFile("file", "x"));
    // A named pipe exists but is neither a file nor a folder, which is the case for code 2.
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    fs::create_directory_symlink("dir", "dirlink");
    ASSERT_TRUE(writeWholeFile("dir/f.txt", "x"));
    fs::create_symlink("dir/f.txt", "filelink");
    fs::create_symlink("gone", "dangling");
    struct Case {
        std::string path;
        int code;
        const char* line;
    };
    const Case cases[] = {
        {"dir", 0, "it's a folder\n"},
        {"C:" + workDir() + "\\dir", 0, "it's a folder\n"},
        {"file", 1, "it's a file\n"},
        {"fifo", 2, "not file not directory\n"},
        {"dirlink", 2, "not file not directory\n"},  // a link is never a folder
        {"dirlink\\", 2, "not file not directory\n"},
        {"filelink", 1, "it's a file\n"},  // a link's status is its target's
        // The system's status call fails for these, so they do not exist.
        {"dangling", -1, "error, doesn't exist\n"},
        {"dir\\f.txt\\", -1, "error, doesn't exist\n"},
        {"dir/f.txt/", -1, "error, doesn't exist\n"},
        {"filelink/", -1, "error, doesn't exist\n"},
        {"dir\\", 0, "it's a folder\n"},
        {"missing", -1, "error, doesn't exist\n"},
        {"D:\\dir", -1, "error, doesn't exist\n"},
    };
    for (const Case& c : cases) {
        // Captured separately for each entry, so that a wrong line is reported with the path that
        // caused it.
        CaptureStdout();
        const ResultMsg r = DiskHelper::pathType_Existed(c.path);
        EXPECT_EQ(GetCapturedStdout(), c.line) << c.path;
        EXPECT_EQ(r.code, c.code) << c.path;
        EXPECT_TRUE(r.msg.empty()) << c.path;
    }
}

}  // namespace
