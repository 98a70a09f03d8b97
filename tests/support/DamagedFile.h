#ifndef TESTS_SUPPORT_DAMAGEDFILE_H
#define TESTS_SUPPORT_DAMAGEDFILE_H

#include <string>

namespace cvntest {

// Copies the SQLite database file source to copy and overwrites pages of
// the copy with zeros: the zeroedPages pages that follow its first
// keptPages, or every page after those when zeroedPages is negative. The
// length stays, and so does the schema on page 1, so the copy opens like any
// database and a read fails only when it reaches a zeroed page. Returns
// false (and the test fails) when the file is no database, the pages to
// zero lie beyond its end, or the copy cannot be written.
bool writeDamagedCopy(const std::string& source, const std::string& copy, int keptPages, int zeroedPages = -1);

// The opening of a statement over the numbers 1 to count as the rows of
// n(i): "with recursive n(i) as (...) ", to be followed by, say, an insert
// that selects from n, which fills a table with enough rows to span pages.
std::string withNumbersUpTo(int count);

// The number of pages of a database file (0 when it is none).
int pageCountOf(const std::string& path);

}  // namespace cvntest

#endif
