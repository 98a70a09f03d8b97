#ifndef TESTS_SUPPORT_SMALLFILESYSTEM_H
#define TESTS_SUPPORT_SMALLFILESYSTEM_H

#include <cstddef>
#include <string>

namespace cvntest {

// A tmpfs of its own, mounted on a folder of the test (made when missing)
// for as long as the object lives, so that a test can run a file system out
// of space or of inodes for real. Mounting needs root: a test skips when it
// is not permitted (notPermitted()) and fails on any other refusal.
//
// The mount goes on every path out of the test, and it goes even while a
// file in it is still open (the process log keeps its file open to the end
// of the process): it is detached then and freed with the last such file.
class SmallFileSystem {
public:
    // bytes: the size; inodes: how many files and folders it holds, its own
    // root folder included (0 leaves tmpfs's default).
    SmallFileSystem(const std::string& folder, std::size_t bytes, std::size_t inodes = 0);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    bool notPermitted() const { return notPermitted_; }
    // Why it is not mounted.
    const std::string& failure() const { return failure_; }

    // Takes every free block with the file "filler" in the folder; true
    // when the file system was left full. Files already there keep the
    // room left in their last block.
    bool fill();
    // Removes the filler again.
    void makeRoom();

private:
    std::string folder_;
    bool mounted_ = false;
    bool notPermitted_ = false;
    std::string failure_;
};

}  // namespace cvntest

#endif
