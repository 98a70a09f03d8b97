/*
 * Checks the platform layer's folder listing, file opening and writing, folder creation and
 * removal, and path resolution on a POSIX file system. Each test builds its files with
 * std::filesystem or the writeWholeFile helper, relative to a temporary work folder, then calls
 * the platform functions, often with Windows-style paths holding drive letters and backslashes.
 * Results come back as an OsStatus, whose message is compared word for word in the failure tests.
 */
#include "platform/FileSystem.h"
#include "platform/FolderListing.h"
#include "platform/InputFile.h"
#include "platform/OutputFile.h"

#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform = CorvaneSpace::platform;
namespace fs = std::filesystem;

namespace {

class PlatformFileSystemTest : public cvntest::TempWorkDirTest {};

std::vector<std::string> namesOf(const std::vector<platform::FolderEntry>& entries) {
    std::vector<std::string> names;
    for (const platform::FolderEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

TEST_F(PlatformFileSystemTest, ListingOrderIsFixedWhateverTheFileSystemGives) {
    fs::create_directory("dir");
    // "b" and "B" must be two files, so this needs a case-sensitive file system.
    for (const char* name : {"b", "B", "a", "_x", "Ab", "aa", "\xD6\xD0"}) {
        ASSERT_TRUE(cvntest::writeWholeFile(std::string("dir/") + name, ""));
    }
    std::vector<platform::FolderEntry> entries;
    // The drive letter is dropped, backslashes separate, and a trailing one does no harm: the path
    // names the same folder as "dir".
    ASSERT_TRUE(platform::listFolder("C:" + workDir() + "\\dir\\", entries).ok());
    const std::vector<std::string> names = namesOf(entries);
    // ASCII letters compare case-insensitively, "_" (0x5F) stays before the
    // lower-case letters, a name differing only in case goes by its bytes.
    const std::vector<std::string> expected = {".", "..", "_x", "a", "aa", "Ab", "B", "b", "\xD6\xD0"};
    // The name with bytes above 0x7F comes last, which requires comparing bytes as unsigned; as
    // signed chars they would be negative and sort first.
    EXPECT_EQ(names, expected);
    EXPECT_EQ(entries[0].kind, platform::EntryKind::Folder);
    EXPECT_EQ(entries[1].kind, platform::EntryKind::Folder);
}

// "\" is the library's separator: a name holding one, joined to its folder,
// would name another path ("..\x" one level up), so it is never listed.
TEST_F(PlatformFileSystemTest, ANameHoldingABackslashIsKeptOutOfTheEntries) {
    // To POSIX a backslash is an ordinary character, so this makes one folder inside dir that is
    // literally called "..\sub".
    fs::create_directories("dir/..\\sub");
    for (const char* name : {"plain", "..\\x", "a\\b"}) {
        ASSERT_TRUE(cvntest::writeWholeFile(std::string("dir/") + name, ""));
    }
    std::vector<platform::FolderEntry> entries;
    std::vector<platform::FolderEntry> unjoinable;
    ASSERT_TRUE(platform::listFolder("dir", entries, unjoinable).ok());
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{".", "..", "plain"}));
    ASSERT_EQ(namesOf(unjoinable), (std::vector<std::string>{"..\\sub", "..\\x", "a\\b"}));
    EXPECT_EQ(unjoinable[0].kind, platform::EntryKind::Folder);
    EXPECT_EQ(unjoinable[1].kind, platform::EntryKind::RegularFile);

    // The overload without the second list leaves such names out without reporting them.
    std::vector<platform::FolderEntry> only;
    ASSERT_TRUE(platform::listFolder("dir", only).ok());
    EXPECT_EQ(namesOf(only), namesOf(entries));
}

TEST_F(PlatformFileSystemTest, FailuresNameThePathAndTheReason) {
    // The one entry shows that the list is replaced only when the listing succeeds.
    std::vector<platform::FolderEntry> entries(1);
    const platform::OsStatus missing = platform::listFolder("nothing\\here", entries);
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.message(), "opendir nothing\\here: No such file or directory");
    EXPECT_EQ(entries.size(), 1u);  // untouched on failure

    fs::create_directory("dir");
    platform::InputFile in;
    // POSIX allows a folder to be opened for reading, so InputFile has to refuse it itself and
    // stay closed.
    const platform::OsStatus folder = in.open("dir");
    EXPECT_EQ(folder.message(), "open dir: Is a directory");
    EXPECT_FALSE(in.isOpen());

    // "D:\dir" is an absolute path and must not be taken for the relative "dir", which has to
    // survive.
    EXPECT_EQ(platform::removeFolder("D:\\dir").message(), "rmdir D:\\dir: No such file or directory");
    EXPECT_TRUE(fs::is_directory("dir"));
    EXPECT_EQ(platform::makeFolder("dir").message(), "mkdir dir: File exists");
}

TEST_F(PlatformFileSystemTest, OutputFileKeepsTheContentUntilTruncated) {
    ASSERT_TRUE(cvntest::writeWholeFile("f", "old content"));
    platform::OutputFile out;
    // Opening alone must not empty the file; only truncate() does. Without that step, writing
    // three bytes at the start would leave "new content".
    ASSERT_TRUE(out.open("f").ok());
    EXPECT_EQ(cvntest::readWholeFile("f"), "old content");
    ASSERT_TRUE(out.truncate().ok());
    ASSERT_TRUE(out.write("new", 3).ok());
    ASSERT_TRUE(out.close().ok());
    EXPECT_EQ(cvntest::readWholeFile("f"), "new");
}

TEST_F(PlatformFileSystemTest, CanonicalPathResolvesLinksAndAMissingTail) {
    fs::create_directories("real/inner");
    fs::create_directory_symlink("real", "link");
    std::string resolved;
    // "link" resolves to "real", "inner\.." cancels out, and the missing "new\x" is appended as it
    // stands.
    ASSERT_TRUE(platform::canonicalPath("link\\inner\\..\\new\\x", resolved).ok());
    // The work folder may itself lie behind a link, so the expected path is made canonical too.
    EXPECT_EQ(resolved, (fs::canonical(workDir()) / "real" / "new" / "x").string());
    ASSERT_TRUE(platform::canonicalPath("C:\\", resolved).ok());
    EXPECT_EQ(resolved, "/");
}

}  // namespace
