#ifndef TESTS_SUPPORT_DAMAGEDFILE_H
#define TESTS_SUPPORT_DAMAGEDFILE_H

#include <string>

namespace cvntest {

// Copies the SQLite database file source to copy and overwrites every page
// of the copy after its first keptPages with zeros, keeping its length. The
// schema on page 1 stays readable, so the copy opens like any database and
// a read fails only when it reaches a zeroed page. Returns false (and the
// test fails) when the file is no database, holds no more than keptPages
// pages, or cannot be written.
bool writeDamagedCopy(const std::string& source, const std::string& copy, int keptPages);

// The number of pages of a database file (0 when it is none).
int pageCountOf(const std::string& path);

}  // namespace cvntest

#endif
