#ifndef TESTS_SUPPORT_SQLITEFILE_H
#define TESTS_SUPPORT_SQLITEFILE_H

#include <string>

namespace cvntest {

// Runs sql on the database file at path with the SQLite C API, on a
// connection of its own that is closed again before it returns: the file
// then holds what no operation of the library would write, such as integers
// beyond 32 bits. Returns false (and the test fails, with SQLite's message)
// when the file cannot be opened or a statement fails.
bool writeWithSqlite(const std::string& path, const std::string& sql);

}  // namespace cvntest

#endif
