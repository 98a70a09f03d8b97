#ifndef CONNECTION_SQLITEPATH_H
#define CONNECTION_SQLITEPATH_H

#include <string>

namespace CorvaneSpace {
namespace sqlite_path {

// Turns a database path as the service writes it into the name given to
// sqlite3_open_v2: every "\" becomes "/", the drive "C:" (either case) at
// the start becomes the root, and a name that SQLite would read as a URI
// ("file:...") is made a relative path. Bytes are passed unchanged otherwise.
// Returns false for a path that names no file: empty, holding a zero byte,
// or on another drive (any other "X:" at the start).
bool toNativePath(const std::string& path, std::string& native);

}  // namespace sqlite_path
}  // namespace CorvaneSpace

#endif
