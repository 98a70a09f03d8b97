// Bulk inserts go through the row writer and one commit; this measures the
// cost per row of both together on a real SQLite file.
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <stdlib.h>

namespace {

using namespace CorvaneSpace;

void BM_InsertRowsInOneCommit(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path previous = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "cvn-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    fs::current_path(pattern);
    {
        // The commit echoes every batch; keep it out of the measurement output.
        std::ostringstream sink;
        std::streambuf* out = std::cout.rdbuf(sink.rdbuf());
        CVNService service;
        CVNSession* session = nullptr;
        service.createSession("bench.db", session);
        session->addSqlStr("create table T(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(256), b integer(3));");
        session->commit();
        InstanceDataManager manager(session, 0);
        ITableData row;
        row.tableName = "T";
        row.columnCount = 2;
        row.columnNames[0] = "a";
        row.columnTypes[0] = 2;
        row.columnValues[0] = "it's a text value";
        row.columnNames[1] = "b";
        row.columnTypes[1] = 1;
        row.columnValues[1] = "42";
        for (auto _ : state) {
            for (int i = 0; i < state.range(0); ++i) {
                manager.addITableData(row, 0);
            }
            benchmark::DoNotOptimize(session->commit());
            sink.str(std::string());
        }
        state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
        delete session;
        std::cout.rdbuf(out);
    }
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(pattern, ignored);
}
BENCHMARK(BM_InsertRowsInOneCommit)->Arg(100)->Arg(1000);

}  // namespace
