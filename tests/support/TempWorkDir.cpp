/*
 * Moves the process into a new temporary folder for one test and back again, and has small helpers
 * for file bytes and text. The old folder is noted before the change, because TearDown returns
 * there before it deletes the new one.
 */
#include "support/TempWorkDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace cvntest {

void TempWorkDirTest::SetUp() {
    previousDir_ = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "cvn-test-XXXXXX").string();
    // mkdtemp writes the final name over the XXXXXX, so it needs a writable copy ending in a null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    ASSERT_NE(mkdtemp(buffer.data()), nullptr) << "cannot create a temporary folder";
    workDir_ = buffer.data();
    fs::current_path(workDir_);
}

void TempWorkDirTest::TearDown() {
    // gtest calls TearDown after a skipped or failed set-up too; an empty path means that step was
    // not reached.
    if (!previousDir_.empty()) {
        std::error_code ignored;
        fs::current_path(previousDir_, ignored);
    }
    if (!workDir_.empty()) {
        std::error_code ignored;
        // A test may have taken rights from the folder, and without them its entries could not be
        // removed.
        fs::permissions(workDir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(workDir_, ignored);
    }
}

std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::string();
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeWholeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::vector<std::string> linesOf(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    // A final line end adds no empty line: "a\n\nb\n" gives "a", "" and "b".
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::string hexOf(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that byte 0xE4 gives the indexes 14 and 4, hence "E4", and not a negative
    // index.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 0x0F]);
    }
    return out;
}

}  // namespace cvntest
