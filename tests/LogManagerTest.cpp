/*
 * These tests drive LogManager through its own dated file in DB_Log, its silent mode and the mode
 * that writes to the process log, then read the files back and compare them. Size checks run on a
 * counter shared by the whole process, so the backup tests first call checkUntilSizeTest to learn
 * where it stands and count checks from there. Backups are provoked by padding the log past the
 * limit, failures by file size limits, a killed child or a full small disk. The cleaning tests
 * fill the folder around its limit of thirty files and compare the names that remain.
 */
#include "CVNCommonTools/LogManager.h"

#include "CVNCommonTools/DiskHelper.h"
#include "CVNCommonTools/StringHelper.h"
#include "platform/Clock.h"
#include "support/ChildProcess.h"
#include "support/ProcessLogTest.h"
#include "support/SmallFileSystem.h"
#include "support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace fs = std::filesystem;
using CorvaneSpace::LogManager;
using CorvaneSpace::StringHelper;

namespace {

// After a successful backup the log starts again with this as its first stamped line.
const std::string kMarker =
    "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[backuped]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]";
// The limit itself is still allowed: a log of 2097152 bytes stays, one of 2097153 is backed up.
const std::size_t kTwoMiB = 2097152;

// The tests use relative paths such as DB_Log, so they need a current folder that holds nothing
// from an earlier test.
class LogManagerTest : public cvntest::TempWorkDirTest {};

// The texts of stamped lines of the own file; the tag of each must be tag.
std::vector<std::string> textsOf(const std::vector<std::string>& lines, const std::string& tag) {
    // The tag group is lazy and ends at the first ": ", so a text with a colon of its own stays
    // whole: "...__app_12: [ERROR Pos]: pos" gives the tag app_12 and the text "[ERROR Pos]: pos".
    // The milliseconds are not padded, hence one to three digits.
    static const std::regex stamped(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{1,3}__(.*?): (.*)$)");
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(line, match, stamped)) << line;
        // A matched line has three entries, the whole line and two groups. A line without a valid
        // stamp is reported above and left out of the result, so the caller's comparison comes out
        // short as well.
        if (match.size() == 3) {
            EXPECT_EQ(match[1].str(), tag);
            texts.push_back(match[2].str());
        }
    }
    return texts;
}

// The name follows the current date of the library's clock, not the file that is open, so the
// tests keep the returned path instead of asking again later.
std::string ownLogPath(LogManager& manager) { return "DB_Log/" + manager.logFileName(); }

// Names of the files in DB_Log, sorted.
std::set<std::string> logFolderFiles() {
    std::set<std::string> names;
    // The iterator does not descend into subfolders, gives no fixed order and throws when DB_Log
    // is missing; the set supplies the order.
    for (const auto& entry : fs::directory_iterator("DB_Log")) {
        if (entry.is_regular_file()) {
            names.insert(entry.path().filename().string());
        }
    }
    return names;
}

// Names of the files in DB_Log other than the log itself, sorted.
std::set<std::string> otherFiles(LogManager& manager) {
    std::set<std::string> names = logFolderFiles();
    // Erasing a name that is absent does nothing. Once the clock has been shifted to another day,
    // the open log therefore counts among the other files.
    names.erase(manager.logFileName());
    return names;
}

// Days pass on the library's clock while it lives.
class LaterDay {
public:
    // A day is 86400 seconds, so 9 days shift the clock by 777600. The destructor sets the shift
    // to 0 rather than to its former value, so these objects must not be nested; a copy would end
    // the shift too early, hence no copying.
    explicit LaterDay(int days) { CorvaneSpace::platform::setClockShift(days * 86400LL); }
    ~LaterDay() { CorvaneSpace::platform::setClockShift(0); }
    LaterDay(const LaterDay&) = delete;
    LaterDay& operator=(const LaterDay&) = delete;
};

// Writes through a stream of its own while the manager keeps the file open. The stream closes on
// return, so the new size is visible to the next check. The bytes contain no line break.
void appendBytes(const std::string& path, std::size_t count) {
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << std::string(count, 'x');
}

// Brings the process-wide backup counter to a known state: with the log above
// 2 MiB, the checks go on until the first size test, which is the result.
int checkUntilSizeTest(LogManager& manager) {
    // One check in a hundred looks at the size, so 100 calls include exactly one such look
    // wherever the counter stands. A result of -2 means a backup was made, -1 that it failed. At
    // or below the limit the look also gives 0, and the loop runs to its end.
    for (int i = 0; i < 100; ++i) {
        int result = manager.checkAndBakupLogFile();
        if (result != 0) {
            return result;
        }
    }
    return 0;
}

TEST_F(LogManagerTest, OwnFileHoldsHeaderAndStampedLinesOfEveryWriter) {
    LogManager manager;
    EXPECT_EQ(manager.logMode, 1);
    EXPECT_EQ(manager.logFolderPath, ".\\DB_Log");
    ASSERT_TRUE(fs::is_directory("DB_Log"));
    EXPECT_EQ(manager.logFileName(), "db_log" + StringHelper::currTimeStr(3) + ".log");
    ASSERT_TRUE(fs::is_regular_file(ownLogPath(manager)));

    std::string path;
    std::string name;
    CorvaneSpace::DiskHelper::CheckProcess(path, name);
    EXPECT_EQ(manager.processPath, path);
    EXPECT_TRUE(std::regex_match(manager.processTag, std::regex(name + R"(_\d+)"))) << manager.processTag;

    manager.writeHeader();
    manager.appendLog("plain");
    manager.appendMsg("abc");
    manager.appFunRunPoint("step");
    manager.appFunBegin("fn");
    manager.appFunEnd("fn");
    manager.appendError("pos", "msg");
    // A code of 0 stands for success: neither p0 nor m0 may show up in the expected texts, while
    // code 5 below is written.
    manager.appendError(0, "p0", "m0");
    manager.appendError(5, "p5", "m5");
    // Opening the open file again must not cost the lines that follow.
    EXPECT_EQ(manager.openLogFile(), 0);
    manager.appendLog("after reopening");

    std::vector<std::string> lines = cvntest::linesOf(cvntest::readWholeFile(ownLogPath(manager)));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "");
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(-{27} CorvaneNEW Log \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}-{25})")))
        << lines[2];
    EXPECT_EQ(lines[3], "[Process Path]  " + path);
    // The four header lines carry no stamp and were compared above; the size assertion there also
    // keeps begin() + 4 inside the vector.
    std::vector<std::string> texts = textsOf({lines.begin() + 4, lines.end()}, manager.processTag);
    // The empty text comes from appFunBegin, which puts a blank stamped line before its own. Each
    // error takes two lines here, position first.
    const std::vector<std::string> expected = {
        "plain",
        "[Msg]:abc",
        "run>: step",
        "",
        ">> ++++++++++++++ [BEGIN]: fn ++++++++++++++ ",
        ">> ************** [ END ]: fn ************* ",
        "[ERROR Pos]: pos",
        "[ERROR Msg]:msg",
        "[ERROR Pos]: p5",
        "[ERROR Msg]:m5",
        "after reopening",
    };
    EXPECT_EQ(texts, expected);
}

TEST_F(LogManagerTest, OtherModesMakeNoFolderAndModeThreeWritesNothing) {
    testing::internal::CaptureStdout();
    {
        // The block ends the manager's life before the output and the folder are examined, so
        // anything its destructor did would count too.
        LogManager manager(3);
        manager.writeHeader();
        manager.appendLog("a");
        manager.appendMsg("b");
        manager.appFunBegin("c");
        manager.appendError("d", "e");
        EXPECT_EQ(manager.createFolder(), 0);
        EXPECT_EQ(manager.openLogFile(), 0);
        // The cleaning of a missing folder does nothing either.
        EXPECT_EQ(manager.cleanLogFolder(), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(fs::is_empty(workDir()));
}

TEST_F(LogManagerTest, FolderThatCannotBeMadeIsReportedAndLinesAreDropped) {
    // A regular file with the folder's name makes creating the folder impossible.
    ASSERT_TRUE(cvntest::writeWholeFile("DB_Log", "a file in the way"));
    testing::internal::CaptureStdout();
    LogManager manager;
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, " Can't create .\\DB_Log folder! 文件夹创建失败-1\n");
    // The manager stays usable without its file: opening reports 1, and the message after it is
    // dropped without touching the blocking file.
    EXPECT_EQ(manager.openLogFile(), 1);
    manager.appendMsg("dropped");
    EXPECT_EQ(cvntest::readWholeFile("DB_Log"), "a file in the way");
}

TEST_F(LogManagerTest, BackupOnTheHundredthLineAboveTwoMiBOnly) {
    LogManager manager;
    const std::string log = ownLogPath(manager);
    appendBytes(log, kTwoMiB + 1);
    const std::string original = cvntest::readWholeFile(log);

    // Besides making the first backup, this fixes the position of the shared counter, on which the
    // counting below relies.
    ASSERT_EQ(checkUntilSizeTest(manager), -2);
    std::set<std::string> backups = otherFiles(manager);
    ASSERT_EQ(backups.size(), 1u);
    const std::string first = *backups.begin();
    // The part after the date is minute, second and millisecond without padding, so it has three
    // digits (0, 0, 0) to seven (59, 59, 999).
    EXPECT_TRUE(std::regex_match(first, std::regex("db_log" + StringHelper::currTimeStr(3) + R"(_\d{3,7}\.log)")))
        << first;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing two texts of 2 MiB.
    EXPECT_TRUE(cvntest::readWholeFile("DB_Log/" + first) == original);
    EXPECT_EQ(textsOf(cvntest::linesOf(cvntest::readWholeFile(log)), manager.processTag), std::vector<std::string>{kMarker});

    // The marker line was the first check after the backup: 98 more lines
    // pass without a size test, the 99th is the 100th check.
    appendBytes(log, kTwoMiB);
    // The log is above the limit already, as the marker line stands before the added 2 MiB. The
    // marker was check 1, so these lines are checks 2 to 99.
    for (int i = 1; i <= 98; ++i) {
        manager.appendLog("line " + std::to_string(i));
    }
    EXPECT_EQ(otherFiles(manager).size(), 1u);
    const std::string beforeSecond = cvntest::readWholeFile(log);
    manager.appendLog("line 99");
    backups = otherFiles(manager);
    ASSERT_EQ(backups.size(), 2u);
    backups.erase(first);
    EXPECT_TRUE(cvntest::readWholeFile("DB_Log/" + *backups.begin()) == beforeSecond);
    // The check comes before the write: the line that triggers the backup is missing from the copy
    // and follows the marker in the new log.
    EXPECT_EQ(textsOf(cvntest::linesOf(cvntest::readWholeFile(log)), manager.processTag),
              (std::vector<std::string>{kMarker, "line 99"}));

    // Exactly 2 MiB is not above the limit.
    ASSERT_TRUE(cvntest::writeWholeFile(log, std::string(kTwoMiB, 'y')));
    // The 100 calls must have included a size test, so 0 here means that the test ran and found
    // nothing to do, not that it was never reached.
    EXPECT_EQ(checkUntilSizeTest(manager), 0);
    EXPECT_EQ(otherFiles(manager).size(), 2u);
    EXPECT_EQ(cvntest::readWholeFile(log).size(), kTwoMiB);
    appendBytes(log, 1);
    EXPECT_EQ(checkUntilSizeTest(manager), -2);
    EXPECT_EQ(otherFiles(manager).size(), 3u);
}

TEST_F(LogManagerTest, BackupNameThatIsTakenGetsASuffixInsteadOfOverwriting) {
    LogManager manager;
    const std::string log = ownLogPath(manager);
    appendBytes(log, kTwoMiB + 1);
    ASSERT_EQ(checkUntilSizeTest(manager), -2);
    const std::set<std::string> earlier = otherFiles(manager);
    appendBytes(log, kTwoMiB + 1);
    // The marker line was check 1 and these are checks 2 to 99, which leaves the size test to the
    // single call made once the names are taken.
    for (int i = 0; i < 98; ++i) {
        ASSERT_EQ(manager.checkAndBakupLogFile(), 0);
    }

    // Take every name that the next backup can get within three seconds.
    const std::string stem = "DB_Log/" + manager.logFileName().substr(0, 14) + "_";
    CorvaneSpace::platform::LocalTimeMs now = CorvaneSpace::platform::localTimeWithMilliseconds();
    ASSERT_TRUE(now.valid);
    // Milliseconds since the start of the hour: at 12:05:07.042 this is (5 * 60 + 7) * 1000 + 42 =
    // 307042.
    const long start = (now.fields.tm_min * 60L + now.fields.tm_sec) * 1000L + now.milliseconds;
    std::set<std::string> taken;
    for (long t = start; t < start + 3000; ++t) {
        // The remainder carries the names over the full hour: 500 ms after 59:59.500, t is 3600000
        // and the minute becomes 0, not 60.
        long minute = (t / 60000) % 60;
        long second = (t / 1000) % 60;
        // Must be put together just as the backup does it, without padding: 5:07.042 gives 5742.
        std::string name = stem + std::to_string(minute) + std::to_string(second) + std::to_string(t % 1000) + ".log";
        if (taken.insert(name).second) {
            // The files are left empty so that the new backup can be told from them by its size.
            ASSERT_TRUE(cvntest::writeWholeFile(name, ""));
        }
    }
    const std::string content = cvntest::readWholeFile(log);
    // Has to start within three seconds of the time read above, because later names are still
    // free.
    ASSERT_EQ(manager.checkAndBakupLogFile(), -2);

    std::vector<std::string> filled;
    for (const std::string& name : otherFiles(manager)) {
        if (earlier.count(name) == 0 && fs::file_size("DB_Log/" + name) > 0) {
            filled.push_back(name);
        }
    }
    // A single filled file beside the earlier backup shows that no taken name was written over;
    // the new one carries the first suffix, _1.
    ASSERT_EQ(filled.size(), 1u);
    EXPECT_TRUE(std::regex_match(filled[0], std::regex(R"(db_log\d{8}_\d{3,7}_1\.log)"))) << filled[0];
    EXPECT_TRUE(cvntest::readWholeFile("DB_Log/" + filled[0]) == content);
}

TEST_F(LogManagerTest, IncompleteBackupKeepsTheLogAsItIs) {
    LogManager manager;
    const std::string log = ownLogPath(manager);
    appendBytes(log, kTwoMiB + 1);
    const std::string original = cvntest::readWholeFile(log);

    // A file size limit below the log's size makes the copy come out short,
    // as a full disk would.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. At 1 MiB it
    // cuts off the copy of a log of just over 2 MiB.
    small.rlim_cur = 1024 * 1024;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with an error instead, and the manager has to deal with it.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    int result = checkUntilSizeTest(manager);
    // Limit and handler are restored before anything is expected of the result, so no failed check
    // can leave the later tests under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(result, -1);
    // The failed backup neither empties the log nor adds the marker to it, and the short copy is
    // gone as well.
    EXPECT_TRUE(cvntest::readWholeFile(log) == original);
    EXPECT_TRUE(otherFiles(manager).empty());
}

TEST_F(LogManagerTest, BackupKilledMidwayLeavesNoPartOfALogUnderABackupName) {
    LogManager manager;
    const std::string log = ownLogPath(manager);
    appendBytes(log, kTwoMiB + 1);
    const std::string original = cvntest::readWholeFile(log);

    // The child is killed once its copy reaches 1 MiB: the write past the
    // file size limit raises SIGXFSZ, and its handler kills the process.
    const int ended = cvntest::inChildProcess([&manager] {
        // SIGKILL cannot be caught, so no destructor or cleanup code of the child runs and the
        // partial copy stays behind.
        std::signal(SIGXFSZ, [](int) { std::raise(SIGKILL); });
        rlimit small{};
        // The hard limit may go down too, since it binds the child alone and the child never needs
        // it back.
        small.rlim_cur = small.rlim_max = 1024 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &small) != 0) {
            return 1;
        }
        checkUntilSizeTest(manager);
        return 0;
    });
    ASSERT_EQ(ended, -1000) << "the child was not killed";
    EXPECT_TRUE(cvntest::readWholeFile(log) == original);
    const std::set<std::string> left = otherFiles(manager);
    ASSERT_EQ(left.size(), 1u);
    const std::string partial = *left.begin();
    // A partial copy must not look like a dated log, or a reader would take it for a whole backup.
    EXPECT_FALSE(std::regex_match(partial, std::regex(R"(db_log\d{8}_.*\.log)"))) << partial;
    EXPECT_LT(fs::file_size("DB_Log/" + partial), original.size());

    // The cleaning neither counts the partial copy among the dated logs nor
    // deletes it: with the log of today and 29 old ones nothing goes.
    const std::string old = StringHelper::dateTo(-3);
    for (int i = 0; i < 29; ++i) {
        ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/db_log" + old + "_" + std::to_string(i) + ".log", "old"));
    }
    // The result is 0 whether files were deleted or not, so the names in the folder have to tell.
    // The log and 29 old files make 30; with the partial copy counted it would be 31 and the old
    // ones would go.
    EXPECT_EQ(manager.cleanLogFolder(), 0);
    EXPECT_EQ(otherFiles(manager).size(), 30u);
    // The 31st dated file gets the cleaning going: all old ones are deleted, and the partial copy
    // survives even then.
    ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/db_log" + old + ".log", "old"));
    EXPECT_EQ(manager.cleanLogFolder(), 0);
    EXPECT_EQ(otherFiles(manager), std::set<std::string>{partial});

    // The next backup clears what the killed one left and makes a whole one.
    ASSERT_EQ(checkUntilSizeTest(manager), -2);
    const std::set<std::string> after = otherFiles(manager);
    // One file in all means that the partial copy is gone, as the new backup is that one.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(std::regex_match(*after.begin(), std::regex(R"(db_log\d{8}_\d{3,7}\.log)"))) << *after.begin();
    EXPECT_TRUE(cvntest::readWholeFile("DB_Log/" + *after.begin()) == original);
    EXPECT_EQ(textsOf(cvntest::linesOf(cvntest::readWholeFile(log)), manager.processTag), std::vector<std::string>{kMarker});
}

TEST_F(LogManagerTest, LineThatMeetsAFullDiskIsLostAndTheNextOneIsWritten) {
    cvntest::SmallFileSystem disk("DB_Log", 256 * 1024);
    // Without the right to mount, the test is skipped; any other failure to mount fails it.
    if (disk.notPermitted()) {
        GTEST_SKIP() << disk.failure();
    }
    ASSERT_TRUE(disk.mounted()) << disk.failure();
    // Made after the mount, so that its log lies on the small disk, and destroyed before it, so
    // that the file is closed by then.
    LogManager manager;
    const std::string log = ownLogPath(manager);
    manager.appendMsg("before");
    ASSERT_TRUE(disk.fill());

    // The lines fill what the file's last block still holds; the first one
    // that the file does not grow by could not be written at all.
    const std::string full = "[Msg]:" + std::string(1000, 'x');
    int tried = 0;
    // The loop stops at the first line that leaves the size unchanged. With 3000 bytes of room,
    // two lines of about 1040 bytes fit, the third is cut short and the fourth adds nothing, so
    // tried is 4. The bound of 20 ends the loop if the disk never fills.
    for (std::uintmax_t size = 0; size != fs::file_size(log) && tried < 20; ++tried) {
        size = fs::file_size(log);
        manager.appendLog(full);
    }
    ASSERT_LT(tried, 20) << "the disk never refused a line";
    disk.makeRoom();
    manager.appendMsg("after");

    std::vector<std::string> lines = cvntest::linesOf(cvntest::readWholeFile(log));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(textsOf({lines.front()}, manager.processTag), std::vector<std::string>{"[Msg]:before"});
    // The stamp has to match from the start of the line, so the message must not run on from the
    // cut line before it.
    EXPECT_EQ(textsOf({lines.back()}, manager.processTag), std::vector<std::string>{"[Msg]:after"});
    // Between them the whole lines that fitted, and at most the start of the
    // line that did not.
    int whole = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        // Only the line just before the last may be incomplete; a broken line further up fails the
        // match below.
        if (i + 2 == lines.size() && lines[i].find(full) == std::string::npos) {
            continue;
        }
        EXPECT_EQ(textsOf({lines[i]}, manager.processTag), std::vector<std::string>{full}) << "line " << i;
        ++whole;
    }
    // The last attempt added no bytes, so the whole lines are always fewer than the attempts.
    EXPECT_LT(whole, tried);
}

TEST_F(LogManagerTest, CleaningDeletesOldFilesOfItsFolderOnlyAboveThirtyFiles) {
    LogManager manager;  // makes the log of today: the first file of the folder
    const std::string kept = "db_log" + StringHelper::dateTo(-2) + ".log";
    const std::string old = StringHelper::dateTo(-3);
    for (int i = 0; i < 29; ++i) {
        ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/db_log" + old + "_" + std::to_string(i) + ".log", "old"));
    }
    const std::set<std::string> thirty = [&] {
        std::set<std::string> names = otherFiles(manager);
        names.insert(manager.logFileName());
        return names;
    }();
    ASSERT_EQ(thirty.size(), 30u);
    // Exactly thirty files are not too many: the 29 old ones stay despite their age.
    EXPECT_EQ(manager.cleanLogFolder(), 0);
    EXPECT_EQ(otherFiles(manager).size(), 29u);

    // Files dated up to two days back stay, with or without a suffix, and those from three days
    // back go. Names without a date go too, even "a" and "db_log", which are shorter than the
    // prefix with its eight digits.
    for (const std::string& name : {kept, "db_log" + StringHelper::dateTo(-2) + "_12_1.log", "db_log" + old + ".log",
                                    std::string("notes.txt"), std::string("a"), std::string("db_log")}) {
        ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/" + name, "x"));
    }
    // A folder is left alone although its name looks like an old log, and so is the file of that
    // name outside DB_Log.
    fs::create_directory("DB_Log/db_log19990101");
    ASSERT_TRUE(cvntest::writeWholeFile("db_log19990101.log", "outside"));
    // Joined to the folder this name would be ".\DB_Log\..\victim.txt".
    ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/..\\victim.txt", "x"));
    // On Linux a backslash is an ordinary character in a file name, so the file made above lies in
    // DB_Log itself. Were its path turned into one with slashes, deleting it would hit this file
    // instead.
    ASSERT_TRUE(cvntest::writeWholeFile("victim.txt", "outside"));

    EXPECT_EQ(manager.cleanLogFolder(), 0);
    EXPECT_EQ(otherFiles(manager), (std::set<std::string>{kept, "db_log" + StringHelper::dateTo(-2) + "_12_1.log",
                                                          "..\\victim.txt"}));
    EXPECT_TRUE(fs::exists(ownLogPath(manager)));
    EXPECT_TRUE(fs::is_directory("DB_Log/db_log19990101"));
    EXPECT_TRUE(fs::exists("db_log19990101.log"));
    EXPECT_TRUE(fs::exists("victim.txt"));
}

TEST_F(LogManagerTest, CleaningNeverDeletesTheFileItsManagerHasOpen) {
    LogManager manager;
    const std::string opened = manager.logFileName();
    const std::string openedPath = "DB_Log/" + opened;
    const LaterDay later(9);
    // The manager now names the log after the new day while its open file still bears the old
    // date, nine days back and thus due for deletion by age.
    ASSERT_NE(manager.logFileName(), opened);
    const std::string kept = "db_log" + StringHelper::dateTo(-2) + ".log";
    const std::string old = "db_log" + StringHelper::dateTo(-3);
    // With the open file 31 files: it counts, so the cleaning runs.
    auto addOldFiles = [&old](int count) {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/" + old + "_" + std::to_string(i) + ".log", "old"));
        }
    };
    // 28 old files, the kept one, the backup and the open file make 31.
    addOldFiles(28);
    ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/" + kept, "kept"));
    // A backup of the open file carries its date and is another file.
    const std::string backup = opened.substr(0, 14) + "_123.log";
    ASSERT_TRUE(cvntest::writeWholeFile("DB_Log/" + backup, "backup"));
    EXPECT_EQ(manager.cleanLogFolder(), 0);
    // Lists the whole folder, since otherFiles would leave out the name of the new day and hide a
    // log made under it.
    EXPECT_EQ(logFolderFiles(), (std::set<std::string>{opened, kept}));
    manager.appendMsg("still written");

    // It is the file, not its name, that is spared: moved to another name
    // it stays, and what now stands under its old name goes.
    const std::string moved = opened.substr(0, 14) + "_moved.log";
    // A rename leaves the open handle on the same file. The moved file, its replacement, the kept
    // one and 28 new old files make 31 again.
    fs::rename(openedPath, "DB_Log/" + moved);
    ASSERT_TRUE(cvntest::writeWholeFile(openedPath, "another file"));
    addOldFiles(28);
    EXPECT_EQ(manager.cleanLogFolder(), 0);
    EXPECT_EQ(logFolderFiles(), (std::set<std::string>{moved, kept}));
    manager.appendMsg("written after the move");
    // Both messages are in the moved file: the manager kept writing to the handle it had open.
    EXPECT_EQ(textsOf(cvntest::linesOf(cvntest::readWholeFile("DB_Log/" + moved)), manager.processTag),
              (std::vector<std::string>{"[Msg]:still written", "[Msg]:written after the move"}));
}

// The expected line count is exact, so the process log must hold nothing written by other tests.
class LogManagerModeTwoTest : public cvntest::FreshProcessLogTest {};

TEST_F(LogManagerModeTwoTest, LinesGoUnchangedToTheProcessLog) {
    {
        LogManager manager(2);
        EXPECT_FALSE(fs::exists("DB_Log"));
        manager.writeHeader();
        manager.appendMsg("abc");
        manager.appFunBegin("fn");
        manager.appendError("pos", "msg");
        manager.appendError(0, "p0", "m0");
        // The text must not serve as a format string: "%s" would then ask for an argument that
        // nobody passes.
        manager.appendLog("100% of '%s'");
    }
    EXPECT_FALSE(fs::exists("DB_Log"));

    std::string path;
    std::string name;
    CorvaneSpace::DiskHelper::CheckProcess(path, name);
    const std::string file = "log/" + StringHelper::currTimeStr(3) + ".log";
    std::vector<std::string> lines = cvntest::linesOf(cvntest::readWholeFile(file));
    // The process log stamps its lines differently, with a comma and exactly three digits for the
    // milliseconds. Level and text are joined for the comparison, as in "[INFO]" and "[Msg]:abc".
    static const std::regex line(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3}(\[[A-Z]+\]) (.*)$)");
    std::vector<std::string> got;
    for (const std::string& text : lines) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(text, match, line)) << text;
        got.push_back(match[1].str() + match[2].str());
    }
    // Two header lines, one message, two for the beginning of fn, one error and one plain line
    // make seven; the error with code 0 adds none.
    ASSERT_EQ(got.size(), 7u) << file;
    EXPECT_TRUE(std::regex_match(got[0], std::regex(R"(\[INFO\]-{27} CorvaneNEW Log \d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}-{25})")))
        << got[0];
    // Unlike in the own file, position and message of an error share one line, at level ERROR, and
    // no process tag precedes the text.
    const std::vector<std::string> rest = {
        "[INFO][Process Path]  " + path,
        "[INFO][Msg]:abc",
        "[INFO]",
        "[INFO]>> ++++++++++++++ [BEGIN]: fn ++++++++++++++ ",
        "[ERROR][ERROR Pos]: pos  [ERROR Msg]:msg",
        "[INFO]100% of '%s'",
    };
    EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), rest);
}

}  // namespace
