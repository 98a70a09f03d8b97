#ifndef TESTS_SUPPORT_PROCESSLOGTEST_H
#define TESTS_SUPPORT_PROCESSLOGTEST_H

#include "support/TempWorkDir.h"

#include <string>

namespace cvntest {

// The process log takes its configuration and its file (log/YYYYMMDD.log,
// relative to the working folder of that moment) once per process, at its
// first use. ctest runs every TEST in a process of its own
// (gtest_discover_tests), so each test of this fixture meets a process log
// that does not exist yet. Run as one process, only the first such test can,
// and the others skip instead of reading another test's log.
class FreshProcessLogTest : public TempWorkDirTest {
protected:
    void SetUp() override;
};

// Everything the process log wrote into "log/" of the working folder.
std::string readProcessLog();

// How many lines of text hold part.
int linesWith(const std::string& text, const std::string& part);

}  // namespace cvntest

#endif
