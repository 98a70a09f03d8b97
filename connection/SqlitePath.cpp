#include "connection/SqlitePath.h"

#include <algorithm>

namespace CorvaneSpace {
namespace sqlite_path {

// The connection library is a library of its own and cannot use the service's
// OS layer, so it applies the same path rules (platform::toNativePath) where
// it hands a name to SQLite.
bool toNativePath(const std::string& path, std::string& native) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return false;
    }
    std::string converted = path;
    std::replace(converted.begin(), converted.end(), '\\', '/');
    if (converted.size() >= 2 && converted[1] == ':') {
        if (converted[0] != 'C' && converted[0] != 'c') {
            return false;
        }
        std::string rest = converted.substr(2);
        converted = (rest.empty() || rest[0] != '/') ? "/" + rest : rest;
    }
    // Debian's SQLite reads names that begin with "file:" as URIs, whose
    // query part could change how the file is opened.
    if (converted.compare(0, 5, "file:") == 0) {
        converted = "./" + converted;
    }
    native = converted;
    return true;
}

}  // namespace sqlite_path
}  // namespace CorvaneSpace
