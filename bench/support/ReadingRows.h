#ifndef BENCH_SUPPORT_READINGROWS_H
#define BENCH_SUPPORT_READINGROWS_H

// The rows that the read benchmarks read: the table Reading_1 of an
// instance database of the benchmark model, filled through the raw API, and
// the raw C-API way of reading it.

#include <string>
#include <vector>

struct sqlite3;

namespace cvnbench {

// The SELECT that the cached row query builds for Reading_1.
extern const char* const kSelectReadings;

// Inserts rows rows into Reading_1 in one transaction, with bound values.
void fillReadings(sqlite3* db, int rows);

// One row as the raw loop keeps it: the same four value texts as the library's.
struct RawReading {
    std::string id;
    std::string label;
    std::string count;
    std::string value;
};

// Every row of kSelectReadings, read with a prepare/step loop that copies the
// value texts into strings.
std::vector<RawReading> readRawReadings(sqlite3* db);

}  // namespace cvnbench

#endif
