#include "CVNCommonTools/FolderHelper.h"

#include "platform/FileSystem.h"
#include "support/ChildProcess.h"
#include "support/SmallFileSystem.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using CorvaneSpace::FolderHelper;
using cvntest::inChildProcess;
using cvntest::readWholeFile;
using cvntest::writeWholeFile;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::string>;

class FolderHelperTest : public cvntest::TempWorkDirTest {
protected:
    // A bare name such as "file" has an empty parent path, which create_directories rejects, so
    // "." stands in for it. The ASSERT leaves only this helper when it fails; the calling test
    // goes on with a recorded failure.
    void makeFile(const std::string& path, const std::string& content = "x") {
        fs::create_directories(fs::path(path).parent_path().empty() ? "." : fs::path(path).parent_path());
        ASSERT_TRUE(writeWholeFile(path, content)) << path;
    }
};

// Root may remove anything; a child that must meet a file it may not remove
// gives up root first.
void dropRoot() {
    // Without root there is nothing to give up and the child keeps its identity. The group has to
    // change before the user, because after setuid the process no longer has the right to call
    // setgid. _exit ends the child at once, without running the exit handlers or flushing the
    // stdio buffers it inherited from the test process.
    if (::getuid() == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
            ::_exit(1);
        }
    }
}

// One copyDir call: its result and what it prints.
struct CopyCase {
    const char* source;
    const char* target;
    int code;
    const char* printed;
};

void expectCopies(const std::vector<CopyCase>& cases) {
    for (const CopyCase& c : cases) {
        CaptureStdout();
        EXPECT_EQ(FolderHelper::copyDir(c.source, c.target), c.code) << c.source << " -> " << c.target;
        EXPECT_EQ(GetCapturedStdout(), c.printed) << c.source << " -> " << c.target;
    }
}

// ---------------------------------------------------------------- existence and creation

TEST_F(FolderHelperTest, FolderExistsOnlyForFoldersOfAtLeastThreeCharacters) {
    fs::create_directory("dir");
    fs::create_directory("ab");
    makeFile("file");
    fs::create_directory_symlink("dir", "dirlink");
    struct Case {
        std::string path;
        bool exists;
    };
    // "C:" stands for the root of the Linux file system: "C:\" exists, and "C:" put before the
    // absolute work folder finds that same folder. "D:" has no such counterpart. "ab" is on disk,
    // yet its two characters are below the minimum of three.
    const Case cases[] = {
        {"dir", true},
        {"dir\\", true},
        {"dir/", true},
        {"  dir", false},  // the blanks count for the test only, not for the lookup
        {"ab", false},
        {" ab ", false},
        {"C:\\", true},
        {"C:" + workDir(), true},
        {"D:\\", false},
        {"file", false},
        {"missing", false},
        {"dirlink", false},  // a link is never a folder
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderHelper::FolderExists(c.path), c.exists) << "'" << c.path << "'";
    }
}

TEST_F(FolderHelperTest, CreateDirFolderMakesOneLevelAndCreateDirsTheChain) {
    fs::create_directory("old");
    makeFile("old/keep");
    // The three results are told apart here: 1 for a folder that is already there, whose content
    // stays, 0 for one newly made, and -1 for a failure.
    EXPECT_EQ(FolderHelper::createDirFolder("old"), 1);
    EXPECT_TRUE(fs::exists("old/keep"));
    EXPECT_EQ(FolderHelper::createDirFolder("new"), 0);
    EXPECT_TRUE(fs::is_directory("new"));
    // "a" does not exist, so making the single level "c" fails, and no part of the chain may be
    // left behind.
    EXPECT_EQ(FolderHelper::createDirFolder("a\\b\\c"), -1);
    EXPECT_FALSE(fs::exists("a"));
    EXPECT_TRUE(FolderHelper::createDirs("a\\b\\c"));
    EXPECT_TRUE(fs::is_directory("a/b/c"));
    // A repeated call on a finished chain still reports success, also with a separator at the end.
    EXPECT_TRUE(FolderHelper::createDirs("a\\b\\c\\"));
    // A name too short for FolderExists is created but not recognised.
    EXPECT_FALSE(FolderHelper::createDirs("xy"));
    EXPECT_TRUE(fs::is_directory("xy"));
}

TEST_F(FolderHelperTest, CreateDirsLetsTheFilesystemErrorThrough) {
    makeFile("file");
    // A regular file stands where the chain needs a folder. createDirs passes the exception on, so
    // its callers must be ready to catch it, whereas createDirFolder below turns the same obstacle
    // into -1.
    EXPECT_THROW(FolderHelper::createDirs("file\\sub"), fs::filesystem_error);
    EXPECT_THROW(FolderHelper::createDirs("D:\\sub"), fs::filesystem_error);
    EXPECT_EQ(FolderHelper::createDirFolder("file"), -1);
}

// ---------------------------------------------------------------- listings

TEST_F(FolderHelperTest, FilesInFolderGivesBareSortedNamesOfFilesOnly) {
    fs::create_directory("dir");
    // The names are created out of order, and their mixed case tells the sort orders apart: by
    // byte value "Zed" would come before "b.txt", but the expected list ignores case and puts it
    // last.
    for (const char* name : {"b.txt", "A.txt", "c", ".hidden", "Zed"}) {
        makeFile(std::string("dir/") + name);
    }
    fs::create_directory("dir/sub");
    fs::create_directory("elsewhere");
    // A relative link target is resolved from the folder holding the link, hence the "../". The
    // link counts as a file in the listing although it leads to a folder, while the real folder
    // "sub" is left out.
    fs::create_directory_symlink("../elsewhere", "dir/link");
    const Names expected = {".hidden", "A.txt", "b.txt", "c", "link", "Zed"};
    EXPECT_EQ(FolderHelper::FilesInFolder("dir"), expected);
    EXPECT_EQ(FolderHelper::FilesInFolder("dir\\"), expected);
    EXPECT_EQ(FolderHelper::FilesInFolder(workDir() + "/dir"), expected);
    EXPECT_TRUE(FolderHelper::FilesInFolder("missing").empty());
    EXPECT_TRUE(FolderHelper::FilesInFolder(" d ").empty());
}

TEST_F(FolderHelperTest, SubFolderNamesAndPathsWalkParentsFirst) {
    fs::create_directories("a/b/c");
    fs::create_directories("a/d");
    makeFile("a/file");
    EXPECT_EQ(FolderHelper::SubFolderNames("a"), (Names{"b", "d"}));
    EXPECT_TRUE(FolderHelper::SubFolderNames("").empty());
    EXPECT_TRUE(FolderHelper::SubFolderNames("missing").empty());

    // The list is filled beforehand to show that paths are appended and earlier entries survive,
    // so a caller who wants a fresh result must pass an empty vector.
    Names paths = {"kept"};
    FolderHelper::SubFolderPathsR("a", paths);
    EXPECT_EQ(paths, (Names{"kept", "a\\b", "a\\b\\c", "a\\d"}));
    Names doubled;
    // The given text is joined as it stands: "a\" plus "\" plus "b" gives a double separator.
    // Deeper levels inherit that prefix but add only a single separator of their own, as in
    // "a\\b\c".
    FolderHelper::SubFolderPathsR("a\\", doubled);
    EXPECT_EQ(doubled, (Names{"a\\\\b", "a\\\\b\\c", "a\\\\d"}));
}

// ---------------------------------------------------------------- DelDir

TEST_F(FolderHelperTest, DelDirRemovesTheTreeAndPrintsEachLineAfterItsContent) {
    makeFile("d/f1");
    makeFile("d/sub/f2");
    fs::create_directory("d/.hidden");
    std::string path = "d";
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(path), 0);
    // Folder lines show the normalised path with its closing "\". File lines join one more "\" to
    // that path, which explains the doubled separator in "d\\f1". Each folder's line follows those
    // of its content, because only an empty folder can be removed.
    EXPECT_EQ(GetCapturedStdout(),
              "删除目录: d\\.hidden\\\n"
              "删除文件: d\\\\f1\n"
              "删除文件: d\\sub\\\\f2\n"
              "删除目录: d\\sub\\\n"
              "删除目录: d\\\n");
    // The printed text is normalised to "d\", but the caller's own string must come back
    // unchanged.
    EXPECT_EQ(path, "d");
    EXPECT_FALSE(fs::exists("d"));
}

TEST_F(FolderHelperTest, DelDirRemovesLinksWithoutFollowingThem) {
    makeFile("outside/precious", "keep me");
    fs::create_directory("d");
    fs::create_directory_symlink("../outside", "d/folderlink");
    fs::create_symlink("../outside/precious", "d/filelink");
    fs::create_directory_symlink("outside", "toplink");
    std::string path = "d";
    CaptureStdout();
    // A result of 0 with "d" gone means that both links inside were removed as entries; the final
    // check on "precious" shows that their targets were not touched.
    EXPECT_EQ(FolderHelper::DelDir(path), 0);
    GetCapturedStdout();
    EXPECT_FALSE(fs::exists("d"));
    // A link given as the folder itself is not a folder to delete.
    std::string link = "toplink";
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(link), 1);
    GetCapturedStdout();
    EXPECT_EQ(readWholeFile("outside/precious"), "keep me");
}

TEST_F(FolderHelperTest, DelDirOfAMissingFolderSaysSo) {
    // The message shows the normalised form, so "missing/" is printed as "missing\".
    std::string path = "missing/";
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(path), 1);
    EXPECT_EQ(GetCapturedStdout(), "missing\\read first file fail! Maybe this file doesn't exist!\n");
}

TEST_F(FolderHelperTest, DelDirCountsEachRemovalThatFailed) {
    // The work folder must be searchable for the unprivileged child.
    fs::permissions(workDir(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    makeFile("locked/f");
    makeFile("outer/locked/f");
    // Removing an entry needs write permission on the folder that holds it, not on the entry. Read
    // and execute remain, so the child can still list "locked" and try to delete "f". The owner
    // loses write access too, which makes the removal fail in the same way when the tests run
    // without root.
    fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                  fs::perms::others_exec);
    fs::permissions("outer/locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    CaptureStdout();
    // The file and the folder that still holds it: -2.
    EXPECT_EQ(inChildProcess([] {
                  dropRoot();
                  std::string path = "locked";
                  return FolderHelper::DelDir(path);
              }),
              -2);
    // Both lines appear although neither removal succeeded, so the output records attempts and
    // only the return value tells of failures.
    EXPECT_EQ(GetCapturedStdout(), "删除文件: locked\\\\f\n删除目录: locked\\\n");
    // One level deeper the outer folder cannot go either: -3.
    CaptureStdout();
    // The count adds up through the levels: "f", "locked" and "outer" each fail once.
    EXPECT_EQ(inChildProcess([] {
                  dropRoot();
                  std::string path = "outer";
                  return FolderHelper::DelDir(path);
              }),
              -3);
    GetCapturedStdout();
    EXPECT_TRUE(fs::exists("locked/f"));
    EXPECT_TRUE(fs::exists("outer/locked/f"));
    // Write access is given back so that an owner without root rights can remove these trees
    // afterwards.
    fs::permissions("locked", fs::perms::owner_all);
    fs::permissions("outer/locked", fs::perms::owner_all);
}

TEST_F(FolderHelperTest, DelDirRefusesEveryRoot) {
    // These spellings are first checked as text: each must normalise to something isFileSystemRoot
    // recognises, including one that reaches the root only through "..". The ASSERT ends the test
    // before any DelDir call if one of them is not recognised.
    const char* roots[] = {"", "\\", "/", "C:\\", "c:", "C:/", "\\\\", "C:\\tmp\\.."};
    for (const char* root : roots) {
        std::string normalized = root;
        FolderHelper::folderPathStrNormalize(normalized);
        ASSERT_TRUE(CorvaneSpace::platform::isFileSystemRoot(normalized)) << "'" << root << "'";
    }
    if (::getuid() != 0) {
        GTEST_SKIP() << "calling DelDir on a root needs a chroot jail, which needs root";
    }
    makeFile("canary", "alive");
    fs::create_directory("sub");
    // Everything in the jail may be removed by the unprivileged child.
    fs::permissions(workDir(), fs::perms::all);
    // Inside the jail the temporary folder is "/": were the refusal broken,
    // only the jail could suffer, and the canary would tell.
    const std::string jail = workDir();
    CaptureStdout();
    const int refused = inChildProcess([&jail] {
        // chroot alone leaves the working directory outside the jail, so chdir("/") has to follow.
        // The value -100 cannot be mistaken for a count, which lies between 0 and 8.
        if (::chroot(jail.c_str()) != 0 || ::chdir("/") != 0) {
            return -100;
        }
        // Root is given up only now because chroot itself requires it.
        dropRoot();
        int count = 0;
        // The same spellings as above, except that the last one goes through "sub", a folder that
        // exists inside the jail.
        for (const char* root : {"", "\\", "/", "C:\\", "c:", "C:/", "\\\\", "C:\\sub\\.."}) {
            std::string path = root;
            count += FolderHelper::DelDir(path) == 1 ? 1 : 0;
        }
        return count;
    });
    const std::string printed = GetCapturedStdout();
    EXPECT_EQ(refused, 8);
    EXPECT_EQ(readWholeFile("canary"), "alive");
    EXPECT_TRUE(fs::is_directory("sub"));
    // The removal lines begin with this word, so its absence shows that DelDir refused before
    // attempting anything, not merely that the removals failed.
    EXPECT_EQ(printed.find("删除"), std::string::npos) << printed;
    EXPECT_NE(printed.find("C:\\ is the root folder and is never deleted!\n"), std::string::npos) << printed;
}

// ---------------------------------------------------------------- copyDir

TEST_F(FolderHelperTest, CopyDirCopiesTheTreeWithFileContentAndTimes) {
    makeFile("src/a.txt", "alpha");
    // The length is passed explicitly because the content starts with a zero byte, at which a
    // plain C string would end.
    makeFile("src/sub/deeper/b.bin", std::string("\0\1\2", 3));
    fs::create_directory("src/empty");
    struct timespec times[2] = {};
    // The source gets a modification time far in the past; a copy that merely received the current
    // time would fail the comparison at the end.
    times[0].tv_sec = times[1].tv_sec = 1500000000;
    ASSERT_EQ(::utimensat(AT_FDCWD, "src/a.txt", times, 0), 0);
    makeFile("dst/old", "stays");  // an existing target folder is used as it is

    EXPECT_EQ(FolderHelper::copyDir("src", "dst"), 0);
    EXPECT_EQ(readWholeFile("dst/a.txt"), "alpha");
    EXPECT_EQ(readWholeFile("dst/sub/deeper/b.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(fs::is_directory("dst/empty"));
    EXPECT_EQ(readWholeFile("dst/old"), "stays");
    struct stat copied {};
    ASSERT_EQ(::stat("dst/a.txt", &copied), 0);
    EXPECT_EQ(copied.st_mtim.tv_sec, 1500000000);
}

TEST_F(FolderHelperTest, CopyDirRefusesATargetInsideTheSource) {
    makeFile("src/f");
    fs::create_directory("src/sub");
    fs::create_directory_symlink("src", "srclink");
    struct Case {
        const char* source;
        const char* target;
    };
    // Two kinds of check are needed for code 11. "srcSibling" is refused just because its text
    // begins with "src". A source written ".\src" shares no such prefix with its targets, so those
    // are caught only once links, "." and ".." are resolved: "src\sub\..\copy" is really
    // "src/copy".
    const Case cases[] = {
        {"src", "src"},
        {"src", "src\\sub\\copy"},
        {"src", "srcSibling"},            // by its text alone
        {".\\src", "srclink\\copy"},      // through a link
        {".\\src", "src\\sub\\..\\copy"},  // through ".."
        {"src\\sub", ".\\src\\.\\sub\\x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderHelper::copyDir(c.source, c.target), 11) << c.source << " -> " << c.target;
    }
    // The refusal has to come before the target is created, otherwise "copy" would already stand
    // inside the source.
    EXPECT_EQ(FolderHelper::SubFolderNames("src"), (Names{"sub"}));
    EXPECT_TRUE(fs::is_empty("src/sub"));
    EXPECT_FALSE(fs::exists("srcSibling"));
}

TEST_F(FolderHelperTest, CopyDirStopsAtTheFirstFailure) {
    // The target folder is made before the source is read, so a missing source still leaves an
    // empty target behind.
    EXPECT_EQ(FolderHelper::copyDir("missing", "target"), 3);
    EXPECT_TRUE(fs::is_directory("target"));
    EXPECT_TRUE(fs::is_empty("target"));

    // A FIFO is no file to copy: its own folder reports 1, the folder above 2.
    fs::create_directories("src/sub");
    // An ordinary open for reading would wait on a FIFO until some writer appears, so the copy has
    // to turn it down instead of hanging.
    ASSERT_EQ(::mkfifo("src/sub/fifo", 0600), 0);
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir("src\\sub", "copy1"), 1);
    EXPECT_EQ(FolderHelper::copyDir("src", "copy2"), 2);
    // One line per call: the folder above changes the code to 2 but prints nothing more.
    EXPECT_EQ(GetCapturedStdout(),
              "Error 1: Fail to open the source file.\nError 1: Fail to open the source file.\n");

    // Joined paths must stay below 260 characters.
    const std::string outer(200, 'n');
    // The length is spread over two levels because one Linux name holds at most 255 bytes. 200 + 1
    // + 56 makes 257, and the four characters of the search pattern lift it to 261. The result is
    // 3, the same as for a missing source.
    const std::string inner(56, 'n');  // with "\\*.*": 261 characters
    fs::create_directories(outer + "/" + inner);
    EXPECT_EQ(FolderHelper::copyDir(outer + "\\" + inner, "copy3"), 3);
    const std::string name255(255, 'm');  // "src2\\" and it make 260
    makeFile("src2/" + name255);
    EXPECT_EQ(FolderHelper::copyDir("src2", "copy4"), 1);
    // "ok3\" and "cp3\" both have four characters, so source and target paths each come to 4 + 255
    // = 259, just under the limit.
    makeFile("ok3/" + name255, "fits");  // 259 characters still do
    EXPECT_EQ(FolderHelper::copyDir("ok3", "cp3"), 0);
    EXPECT_EQ(readWholeFile("cp3/" + name255), "fits");
}

TEST_F(FolderHelperTest, CopyDirFailsWhenNoTargetFolderStands) {
    fs::create_directory("empty");
    makeFile("file", "stays a file");
    fs::create_directories("src/e");
    makeFile("dst/e", "stays a file");
    fs::create_directories("used/e");
    makeFile("used/e/old", "stays");
    expectCopies({
        {"empty", "nowhere\\t", 4, "无法创建目标目录: mkdir nowhere\\t: No such file or directory\n"},
        {"empty", "file", 4, "无法创建目标目录: mkdir file: File exists\n"},
        // A sub-folder fails as any failed sub-folder does.
        {"src", "dst", 2, "无法创建目标目录: mkdir dst\\e: File exists\n"},
        // Folders that stand already are used as they are.
        {"src", "used", 0, ""},
    });
    EXPECT_FALSE(fs::exists("nowhere"));
    EXPECT_EQ(readWholeFile("file"), "stays a file");
    EXPECT_EQ(readWholeFile("dst/e"), "stays a file");
    EXPECT_EQ(readWholeFile("used/e/old"), "stays");
}

TEST_F(FolderHelperTest, CopyDirFailsWhenTheFileSystemRunsOutOfInodes) {
    // Its root folder, the target and four sub-folders take all six inodes.
    cvntest::SmallFileSystem disk("small", 256 * 1024, 6);
    if (disk.notPermitted()) {
        GTEST_SKIP() << disk.failure();
    }
    ASSERT_TRUE(disk.mounted()) << disk.failure();
    for (int i = 1; i <= 6; ++i) {
        fs::create_directories("src/e" + std::to_string(i));
    }
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir("src", "small\\t"), 2);
    EXPECT_EQ(GetCapturedStdout(), "无法创建目标目录: mkdir small\\t\\e5: No space left on device\n");
    EXPECT_EQ(FolderHelper::SubFolderNames("small\\t"), (Names{"e1", "e2", "e3", "e4"}));
}

// ---------------------------------------------------------------- names holding "\"

// On Linux "\" may stand in a name; joined into a library path it would be a
// separator, and "..\x" would step out of the folder. Every victim lies in
// "box", a folder of the test's own, next to the folders that are walked.
class FolderHelperForeignNameTest : public FolderHelperTest {
protected:
    // The base SetUp runs first because the files below use relative paths. Only "/" separates
    // names here, so "..\sib" is one folder lying inside "box/R"; read with "\" as a separator,
    // the same text would mean "box/sib".
    void SetUp() override {
        FolderHelperTest::SetUp();
        makeFile("box/victim.txt", "precious");
        makeFile("box/sib/keep.txt", "precious");
        makeFile("box/loot.txt", "secret");
        makeFile("box/R/ordinary.txt");
        makeFile("box/R/..\\victim.txt");
        makeFile("box/R/..\\sib/inner");
        makeFile("box/deep/R2/..\\../f");  // "box\deep\R2\..\.." would be box
        makeFile("box/S/a.txt");
        makeFile("box/S/..\\loot.txt");
        makeFile("box/S2/..\\sib/inner");
    }

    // Compares content and not mere existence, so a victim that was overwritten is noticed as well
    // as one that was deleted.
    void expectVictimsUntouched() {
        EXPECT_EQ(readWholeFile("box/victim.txt"), "precious");
        EXPECT_EQ(readWholeFile("box/sib/keep.txt"), "precious");
        EXPECT_EQ(readWholeFile("box/loot.txt"), "secret");
    }
};

TEST_F(FolderHelperForeignNameTest, ListingsLeaveSuchEntriesOut) {
    EXPECT_EQ(FolderHelper::FilesInFolder("box\\R"), (Names{"ordinary.txt"}));
    EXPECT_TRUE(FolderHelper::SubFolderNames("box\\R").empty());
    Names paths;
    // If "..\.." were followed from R2, the walk would arrive at "box", which contains "deep"
    // again, and would go round in circles.
    FolderHelper::SubFolderPathsR("box\\deep", paths);
    EXPECT_EQ(paths, (Names{"box\\deep\\R2"}));
}

TEST_F(FolderHelperForeignNameTest, DelDirLeavesSuchEntriesAndTheirFolder) {
    std::string path = "box\\R";
    CaptureStdout();
    // Each entry left and the folder that still holds them count -1.
    EXPECT_EQ(FolderHelper::DelDir(path), -3);
    EXPECT_EQ(GetCapturedStdout(),
              "删除文件: box\\R\\\\ordinary.txt\n"
              "名称含有\\，无法处理: box\\R\\ 中的 ..\\sib\n"
              "名称含有\\，无法处理: box\\R\\ 中的 ..\\victim.txt\n"
              "删除目录: box\\R\\\n");
    EXPECT_FALSE(fs::exists("box/R/ordinary.txt"));
    EXPECT_TRUE(fs::exists("box/R/..\\victim.txt"));
    EXPECT_TRUE(fs::exists("box/R/..\\sib/inner"));

    path = "box\\deep\\R2";
    CaptureStdout();
    EXPECT_EQ(FolderHelper::DelDir(path), -2);
    GetCapturedStdout();
    EXPECT_TRUE(fs::exists("box/deep/R2/..\\../f"));
    expectVictimsUntouched();
}

TEST_F(FolderHelperForeignNameTest, CopyDirFailsAndWritesNothingOutsideTheTarget) {
    expectCopies({
        {"box\\S", "box\\deep\\T", 1, "名称含有\\，无法处理: box\\S 中的 ..\\loot.txt\n"},
        {"box\\S2", "box\\deep\\T2", 2, "名称含有\\，无法处理: box\\S2 中的 ..\\sib\n"},
    });
    EXPECT_EQ(FolderHelper::SubFolderNames("box\\deep"), (Names{"R2", "T", "T2"}));
    EXPECT_TRUE(FolderHelper::FilesInFolder("box\\deep").empty());
    EXPECT_TRUE(fs::is_empty("box/deep/T"));
    EXPECT_TRUE(fs::is_empty("box/deep/T2"));
    // A failing sub-folder fails the copy above it as any other failure does.
    CaptureStdout();
    EXPECT_EQ(FolderHelper::copyDir("box\\deep", "copy"), 2);
    GetCapturedStdout();
    EXPECT_FALSE(fs::exists("victim.txt"));  // box copied into the work folder
    expectVictimsUntouched();
}

// ---------------------------------------------------------------- path texts

TEST(FolderHelperPathTest, NormalizeGivesSingleBackslashesAndOneAtTheEnd) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Runs of either slash shrink to one "\", also at the start, so a "\\server" prefix loses one
    // of its two. An empty path becomes "\", which is a root and no longer empty.
    const Case cases[] = {
        {"C:/data//log///x", "C:\\data\\log\\x\\"},
        {"", "\\"},
        {"\\\\server\\share", "\\server\\share\\"},
        {"a\\", "a\\"},
        {"a////", "a\\"},
    };
    for (const Case& c : cases) {
        std::string path = c.in;
        FolderHelper::folderPathStrNormalize(path);
        EXPECT_EQ(path, c.out) << c.in;
    }
}

TEST(FolderHelperPathTest, FolderPartOfAFilePath) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A file path gives its folder with the closing "\", and a name without a folder gives an
    // empty text. A path that already ends in "\" is the exception: it only loses that separator,
    // and its result has none at the end.
    const Case cases[] = {
        {"C:\\data\\log\\a.txt", "C:\\data\\log\\"},
        {"C:/data/log/a.txt", "C:\\data\\log\\"},
        {"", ""},
        {"a.txt", ""},
        {"\\\\", ""},
        {"C:\\data\\a\\", "C:\\data\\a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderHelper::folderPathFromFileFullPathStr(c.in), c.out) << c.in;
    }
}

TEST_F(FolderHelperTest, FolderPathFromFullPathLooksThePathUp) {
    makeFile("dir/f.txt");
    CaptureStdout();
    // An existing folder comes back exactly as given, while a file yields its folder with a
    // closing "\". An empty result means that the lookup found nothing.
    EXPECT_EQ(FolderHelper::folderPathFromFullPath("dir"), "dir");
    EXPECT_EQ(FolderHelper::folderPathFromFullPath("dir/f.txt"), "dir\\");
    EXPECT_EQ(FolderHelper::folderPathFromFullPath("missing\\f.txt"), "");
    // The system finds nothing behind a file name with a separator, nor
    // behind a link whose target is missing.
    fs::create_symlink("gone", "dangling");
    EXPECT_EQ(FolderHelper::folderPathFromFullPath("dir\\f.txt\\"), "");
    EXPECT_EQ(FolderHelper::folderPathFromFullPath("dangling"), "");
    // One line for each of the five calls, in call order; the three failures share the same text.
    EXPECT_EQ(GetCapturedStdout(), "it's a directory\nit's a file\n"
              "error, doesn't exist\nerror, doesn't exist\nerror, doesn't exist\n");
}

}  // namespace
