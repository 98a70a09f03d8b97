#include "CVNCommonTools/Logger.h"

#include "support/ProcessLogTest.h"
#include "support/SmallFileSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The working folder in which the process started and the library loaded.
const fs::path loadFolder = fs::current_path();

class LoggerTest : public cvntest::FreshProcessLogTest {};

std::string localDate(const char* format) {
    std::time_t now = std::time(nullptr);
    std::tm fields{};
    localtime_r(&now, &fields);
    char text[32];
    std::strftime(text, sizeof text, format, &fields);
    return text;
}

// The only file in "log/"; empty when there is none or more than one.
std::string onlyLogFile() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("log", ec)) {
        names.push_back(entry.path().filename().string());
    }
    return names.size() == 1 ? names[0] : std::string();
}

// Messages of the lines in the built-in format, in order.
std::vector<std::string> messagesOf(const std::string& bytes) {
    static const std::regex line(R"(^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2},\d{3}\[(INFO|DEBUG|ERROR)\] (.*)$)");
    std::vector<std::string> messages;
    for (const std::string& text : cvntest::linesOf(bytes)) {
        std::smatch match;
        EXPECT_TRUE(std::regex_match(text, match, line)) << text;
        messages.push_back(match.size() == 3 ? match[2].str() : text);
    }
    return messages;
}

std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

std::string builtInLog() {
    std::string name = onlyLogFile();
    EXPECT_FALSE(name.empty()) << "expected exactly one file in log/";
    return cvntest::readWholeFile("log/" + name);
}

TEST(LoggerLoadTest, LoadingTheLibraryOpensTheDefaultLogFileInTheWorkingFolder) {
    const fs::path file = loadFolder / "reportlog.log";
    ASSERT_TRUE(fs::is_regular_file(file));
    // The file may be left from an earlier run: this process must hold it open.
    bool held = false;
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", ec)) {
        std::error_code ignored;
        held = held || fs::read_symlink(fd.path(), ignored) == fs::canonical(file);
    }
    EXPECT_TRUE(held);
}

TEST_F(LoggerTest, BuiltInConfigurationWritesStampedLinesIntoFileOfTheDay) {
    testing::internal::CaptureStdout();
    std::string dayBefore = localDate("%Y%m%d");
    std::shared_ptr<Logger> logger = Logger::getInstance();
    EXPECT_EQ(logger, Logger::getInstance());
    logger->log(Info, std::string("first"));
    logger->log(Debug, "second %d", 2);
    logger->log(Error, std::string("third"));
    logger->log(static_cast<LogLevel>(3), std::string("not written"));
    logger->log(static_cast<LogLevel>(-1), "not written %d", 1);
    std::string dayAfter = localDate("%Y%m%d");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    std::string name = onlyLogFile();
    EXPECT_TRUE(name == dayBefore + ".log" || name == dayAfter + ".log") << name;

    std::string bytes = builtInLog();
    std::vector<std::string> lines = cvntest::linesOf(bytes);
    ASSERT_EQ(lines.size(), 3u) << bytes;
    std::string date = name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2);
    EXPECT_EQ(lines[0].substr(0, 11), date + " ");
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"(.{10} \d{2}:\d{2}:\d{2},\d{3}\[INFO\] first)"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"(.{10} \d{2}:\d{2}:\d{2},\d{3}\[DEBUG\] second 2)"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(R"(.{10} \d{2}:\d{2}:\d{2},\d{3}\[ERROR\] third)"))) << lines[2];
}

TEST_F(LoggerTest, LongMessagesAreCutAt1023BytesNeverInsideAGbkCharacter) {
    const std::string gbk = "\xB0\xA1";  // one two-byte character
    struct Case {
        std::string text;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {std::string(2000, 'x'), std::string(1023, 'x')},
        {std::string(1023, 'y'), std::string(1023, 'y')},
        // The character would straddle the cut: it goes as a whole.
        {std::string(1022, 'a') + gbk + "zz", std::string(1022, 'a')},
        // The character ends exactly at the cut: it stays.
        {std::string(1021, 'b') + gbk + "zz", std::string(1021, 'b') + gbk},
        // Trail bytes look like lead bytes: only counting from the start
        // tells where the characters begin.
        {repeat(gbk, 600), repeat(gbk, 511)},
        {"c" + repeat(gbk, 600), "c" + repeat(gbk, 511)},
    };
    std::shared_ptr<Logger> logger = Logger::getInstance();
    for (const Case& c : cases) {
        logger->log(Info, c.text);
        logger->log(Info, "%s", c.text.c_str());
    }
    std::vector<std::string> messages = messagesOf(builtInLog());
    ASSERT_EQ(messages.size(), 2 * cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cvntest::hexOf(messages[2 * i]), cvntest::hexOf(cases[i].kept)) << "text form, case " << i;
        EXPECT_EQ(cvntest::hexOf(messages[2 * i + 1]), cvntest::hexOf(cases[i].kept)) << "format form, case " << i;
    }
}

TEST_F(LoggerTest, PercentSignsOfTextsAreWrittenUnchanged) {
    std::shared_ptr<Logger> logger = Logger::getInstance();
    const std::string sql = "select * from t where name like '%s%' and rate = 100%";
    logger->log(Info, sql);
    // A text made at run time never reaches the format form, even as a pointer.
    const char* pointer = sql.c_str();
    logger->log(Info, pointer);
    // Nor as a character buffer filled at run time.
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s", sql.c_str());
    logger->log(Info, buffer);
    logger->log(Info, "rate %d%% of %s", 5, "all");
    std::vector<std::string> messages = messagesOf(builtInLog());
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[0], sql);
    EXPECT_EQ(messages[1], sql);
    EXPECT_EQ(messages[2], sql);
    EXPECT_EQ(messages[3], "rate 5% of all");
}

TEST_F(LoggerTest, EveryLineIsInTheFileInOrderAsSoonAsTheCallReturns) {
    // Another reader opens the file after each call: what it sees was
    // written and flushed by that call. The long message takes the file
    // buffer's path for texts that do not fit it.
    std::shared_ptr<Logger> logger = Logger::getInstance();
    struct Call {
        LogLevel level;
        std::string text;
        bool format;
    };
    const std::vector<Call> calls = {
        {Debug, "RUN: InstanceDataManager::addITableData()", true},
        {Debug, "RUN_END: InstanceDataManager::addITableData()", true},
        {Error, std::string(1023, 'e'), false},
        {Info, "after the long one", false},
        {static_cast<LogLevel>(7), "not written", false},
        {Debug, "last", true},
    };
    std::vector<std::string> expected;
    for (const Call& call : calls) {
        if (call.format) {
            logger->log(call.level, "%s", call.text.c_str());
        } else {
            logger->log(call.level, call.text);
        }
        if (call.level >= Info && call.level <= Error) {
            expected.push_back(call.text);
        }
        EXPECT_EQ(messagesOf(builtInLog()), expected) << "after " << call.text.substr(0, 20);
    }
}

TEST_F(LoggerTest, LineThatMeetsAFullDiskIsLostAndTheNextOneIsWritten) {
    cvntest::SmallFileSystem disk("log", 256 * 1024);
    if (disk.notPermitted()) {
        GTEST_SKIP() << disk.failure();
    }
    ASSERT_TRUE(disk.mounted()) << disk.failure();
    std::shared_ptr<Logger> logger = Logger::getInstance();
    logger->log(Info, std::string("before"));
    const std::string file = "log/" + onlyLogFile();
    ASSERT_TRUE(disk.fill());

    // The lines fill what the file's last block still holds; the first one
    // that the file does not grow by could not be written at all.
    const std::string full(1000, 'x');
    int tried = 0;
    for (std::uintmax_t size = 0; size != fs::file_size(file) && tried < 20; ++tried) {
        size = fs::file_size(file);
        logger->log(Info, full);
    }
    ASSERT_LT(tried, 20) << "the disk never refused a line";
    disk.makeRoom();
    logger->log(Error, std::string("after"));

    std::vector<std::string> lines = cvntest::linesOf(cvntest::readWholeFile(file));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(messagesOf(lines.front() + "\n"), std::vector<std::string>{"before"});
    EXPECT_EQ(messagesOf(lines.back() + "\n"), std::vector<std::string>{"after"});
    // Between them the whole lines that fitted, and at most the start of the
    // line that did not.
    int whole = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        if (i + 2 == lines.size() && lines[i].find(full) == std::string::npos) {
            continue;
        }
        EXPECT_EQ(messagesOf(lines[i] + "\n"), std::vector<std::string>{full}) << "line " << i;
        ++whole;
    }
    EXPECT_LT(whole, tried);
}

TEST_F(LoggerTest, ConfigurationFileWithASizeLimitStillRollsTheFile) {
    // Each line is 40 bytes: the flush after the third finds 120 >= 100 and
    // empties the file, so only the lines after it stay.
    ASSERT_TRUE(cvntest::writeWholeFile("CVlog.conf",
                                        "* GLOBAL:\n"
                                        "    FORMAT = \"%msg\"\n"
                                        "    FILENAME = \"rolled.log\"\n"
                                        "    TO_STANDARD_OUTPUT = false\n"
                                        "    MAX_LOG_FILE_SIZE = 100\n"));
    std::shared_ptr<Logger> logger = Logger::getInstance();
    for (char c : std::string("12345")) {
        logger->log(Info, std::string(39, c));
    }
    EXPECT_EQ(cvntest::readWholeFile("rolled.log"), std::string(39, '4') + "\n" + std::string(39, '5') + "\n");
}

TEST_F(LoggerTest, ConfigurationFileReplacesTheBuiltInConfiguration) {
    // Unset keys take easylogging++'s defaults, not the built-in values: the
    // lines also go to standard output, and no "log" folder appears.
    ASSERT_TRUE(cvntest::writeWholeFile("CVlog.conf",
                                        "* GLOBAL:\n"
                                        "    FORMAT = \"custom|%level|%msg\"\n"
                                        "    FILENAME = \"custom.log\"\n"
                                        "## a comment\n"));
    testing::internal::CaptureStdout();
    Logger::getInstance()->log(Error, std::string("from the file"));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(cvntest::readWholeFile("custom.log"), "custom|ERROR|from the file\n");
    EXPECT_NE(printed.find("custom|ERROR|from the file"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists("log"));
}

}  // namespace
