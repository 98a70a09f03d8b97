#ifndef BENCH_SUPPORT_INSERTBATCH_H
#define BENCH_SUPPORT_INSERTBATCH_H

// The bulk insert that the write benchmarks run both ways: rows of one
// table T added with addITableData and committed at once by the library, and
// the same batch text run with sqlite3_exec.

#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/records/InstanceRecords.h"

#include <benchmark/benchmark.h>

#include <string>

namespace cvnbench {

// The table, created on a fresh database file by both ways.
extern const char* const kInsertDatabase;
extern const char* const kCreateInsertTable;

// The batch text of rows rows, as addITableData appends it.
std::string insertBatchText(int rows);

// The row the library adds, with its number column still to be set.
CorvaneSpace::ITableData insertBenchmarkRow();

// A session on a fresh kInsertDatabase holding the table.
CorvaneSpace::CVNSession* freshInsertSession(CorvaneSpace::CVNService& service);

// Both ways must run the same text: adds two rows through the library and
// ends the run unless it echoed the raw way's batch.
void checkInsertBatchText(CorvaneSpace::CVNService& service);

// The two ways, timed in the benchmark's own process, state.range(0) rows
// each time on a fresh file: addITableData for every row and one commit,
// and sqlite3_exec of the batch text inside BEGIN/COMMIT.
void insertRowsLibrary(benchmark::State& state);
void insertRowsRaw(benchmark::State& state);

}  // namespace cvnbench

#endif
