#ifndef PLATFORM_INPUTFILE_H
#define PLATFORM_INPUTFILE_H

#include "platform/FileIdentity.h"
#include "platform/OsStatus.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace CorvaneSpace {
namespace platform {

// A regular file open for reading. Only regular files open (links to them
// included): a folder, FIFO, socket or device "cannot be opened", and
// opening never blocks. The descriptor is closed by close() or at the end
// of the object's life.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Fails, leaving the object closed, when the path is missing, no regular
    // file, or may not be read.
    OsStatus open(const std::string& libraryPath);

    bool isOpen() const { return fd_ >= 0; }
    // Size in bytes when the file was opened; 64 bits wide.
    std::uint64_t size() const { return size_; }
    FileIdentity identity() const { return identity_; }

    // Reads up to capacity bytes from the current position; count 0 means
    // the end of the file.
    OsStatus read(char* buffer, std::size_t capacity, std::size_t& count);

    OsStatus close();

private:
    int fd_ = -1;
    std::string path_;  // the library path, for messages
    std::uint64_t size_ = 0;
    FileIdentity identity_;
};

}  // namespace platform
}  // namespace CorvaneSpace

#endif
