#include "connection/SqlitePath.h"

#include "platform/PathStatus.h"

namespace CorvaneSpace {
namespace sqlite_path {

bool toNativePath(const std::string& path, std::string& native) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    const platform::NativePath converted = platform::toNativePath(path);
    if (!converted.exists) {
        return false;
    }
    // Debian's SQLite reads names that begin with "file:" as URIs, whose
    // query part could change how the file is opened.
    native = converted.path.compare(0, 5, "file:") == 0 ? "./" + converted.path : converted.path;
    return true;
}

}  // namespace sqlite_path
}  // namespace CorvaneSpace
