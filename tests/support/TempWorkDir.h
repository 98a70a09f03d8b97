#ifndef TESTS_SUPPORT_TEMPWORKDIR_H
#define TESTS_SUPPORT_TEMPWORKDIR_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cvntest {

// Gives each test a fresh temporary working folder and removes it afterwards,
// since the library writes "./CVNConfig.cvn", "log/" and "DB_Log" relative to
// the working folder.
class TempWorkDirTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Absolute path of the temporary working folder.
    const std::string& workDir() const { return workDir_; }

private:
    std::string previousDir_;
    std::string workDir_;
};

// Whole content of a file as bytes; empty when it cannot be read.
std::string readWholeFile(const std::string& path);

// Writes bytes to a file, replacing it. Returns false when that failed.
bool writeWholeFile(const std::string& path, const std::string& bytes);

// The lines of a text, without their line ends.
std::vector<std::string> linesOf(const std::string& bytes);

// Upper-case hex of bytes, for readable byte comparisons in failures.
std::string hexOf(const std::string& bytes);

}  // namespace cvntest

#endif
