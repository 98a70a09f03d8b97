/*
 * Lets one test per process through by means of a flag, and reads the log back as text for the
 * checks.
 */
#include "support/ProcessLogTest.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace cvntest {
namespace {

bool processLogUsed = false;

}  // namespace

void FreshProcessLogTest::SetUp() {
    if (processLogUsed) {
        GTEST_SKIP() << "needs a process of its own (ctest gives it one)";
    }
    processLogUsed = true;
    TempWorkDirTest::SetUp();
}

std::string readProcessLog() {
    std::string text;
    std::error_code ignored;
    // With the error code given, a missing folder makes an end iterator instead of throwing, so
    // the text stays empty.
    for (const auto& entry : fs::directory_iterator("log", ignored)) {
        text += readWholeFile(entry.path().string());
    }
    return text;
}

int linesWith(const std::string& text, const std::string& part) {
    int count = 0;
    for (const std::string& line : linesOf(text)) {
        count += line.find(part) != std::string::npos;
    }
    return count;
}

}  // namespace cvntest
