#ifndef PLATFORM_OUTPUTFILE_H
#define PLATFORM_OUTPUTFILE_H

#include "platform/FileIdentity.h"
#include "platform/OsStatus.h"

#include <cstddef>
#include <string>

namespace CorvaneSpace {
namespace platform {

// A regular file open for writing. open() creates a missing file but keeps
// the content of an existing one until truncate(), so that a caller can
// first check that it is not about to overwrite the file it reads from.
// Only regular files open: a folder, FIFO or device fails, never blocking.
class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    OsStatus open(const std::string& libraryPath);

    bool isOpen() const { return fd_ >= 0; }
    FileIdentity identity() const { return identity_; }

    // Empties the file.
    OsStatus truncate();
    // Writes all length bytes, or reports why it could not.
    OsStatus write(const char* data, std::size_t length);
    // Closes the file; a failure here (data not stored) is reported too.
    OsStatus close();

private:
    int fd_ = -1;
    std::string path_;  // the library path, for messages
    FileIdentity identity_;
};

}  // namespace platform
}  // namespace CorvaneSpace

#endif
