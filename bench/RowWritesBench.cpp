// Bulk inserts side by side: the library's way (addITableData for every row,
// then one commit) and SQLite's own way of running the same batch text
// (sqlite3_exec inside BEGIN/COMMIT), each on a fresh database file of the
// same kind. Both run in one process, so the ratio between them is read from
// one run; the table printed at the end gives it per batch size.
//
// Everything the run writes (databases, the process log) stays in a
// temporary working folder that is removed at the end.
#include "service/CVNService.h"
#include "service/CVNSession.h"
#include "service/InstanceDataManager.h"
#include "support/SideBySide.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

namespace {

using namespace CorvaneSpace;
using cvnbench::exec;

constexpr const char* kDatabase = "bench.db";
constexpr const char* kCreateTable =
    "create table T(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(256), b integer(3));";
// A text with a quote, so the writer doubles it, and a number that changes per row.
constexpr const char* kText = "it's a text value";
constexpr const char* kTextInSql = "'it''s a text value'";

// What addITableData appends for row i of the benchmark's table.
std::string insertText(int i) {
    return std::string("insert into T(a,b) values(") + kTextInSql + "," + std::to_string(i) + ");";
}

std::string batchText(int rows) {
    std::string batch;
    for (int i = 0; i < rows; ++i) {
        batch += insertText(i);
    }
    return batch;
}

ITableData benchmarkRow() {
    ITableData row;
    row.tableName = "T";
    row.columnCount = 2;
    row.columnNames[0] = "a";
    row.columnTypes[0] = 2;
    row.columnValues[0] = kText;
    row.columnNames[1] = "b";
    row.columnTypes[1] = 1;
    return row;
}

CVNSession* freshSession(CVNService& service) {
    cvnbench::removeDatabase(kDatabase);
    CVNSession* session = nullptr;
    service.createSession(kDatabase, session);
    if (session != nullptr) {
        session->addSqlStr(kCreateTable);
        session->commit();
    }
    return session;
}

void BM_Library(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    cvnbench::EchoSink echo;
    CVNService service;
    ITableData row = benchmarkRow();

    // Both ways must run the same text: check it once on two rows.
    {
        CVNSession* session = freshSession(service);
        if (session == nullptr) {
            state.SkipWithError("no session");
            return;
        }
        InstanceDataManager manager(session, 0);
        echo.take();
        for (int i = 0; i < 2; ++i) {
            row.columnValues[1] = std::to_string(i);
            manager.addITableData(row, 0);
        }
        session->commit();
        const std::string echoed = echo.take();
        delete session;
        if (echoed != batchText(2) + "\n") {
            state.SkipWithError("the library's batch differs from the raw one");
            return;
        }
    }

    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::emptyProcessLog();
        CVNSession* session = freshSession(service);
        InstanceDataManager* manager = new InstanceDataManager(session, 0);
        echo.take();
        state.ResumeTiming();

        for (int i = 0; i < rows; ++i) {
            row.columnValues[1] = std::to_string(i);
            manager->addITableData(row, 0);
        }
        ResultMsg committed = session->commit();

        state.PauseTiming();
        if (committed.code != 0) {
            state.SkipWithError(committed.msg.c_str());
        }
        delete manager;
        delete session;
        echo.take();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
    state.counters["per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_SqliteExec(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string batch = batchText(rows);
    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::removeDatabase(kDatabase);
        sqlite3* db = nullptr;
        sqlite3_open_v2(kDatabase, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        bool ok = exec(db, kCreateTable, state);
        state.ResumeTiming();

        ok = ok && exec(db, "BEGIN", state) && exec(db, batch, state) && exec(db, "COMMIT", state);

        state.PauseTiming();
        sqlite3_close_v2(db);
        state.ResumeTiming();
        if (!ok) {
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
    state.counters["per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void registerBenchmarks() {
    for (int rows : {10000, 100000, 300000}) {
        benchmark::RegisterBenchmark("BM_AddITableDataAndCommit", BM_Library)->Arg(rows)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SqliteExecSameBatch", BM_SqliteExec)->Arg(rows)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return cvnbench::runSideBySide(argc, argv, registerBenchmarks, {{"BM_AddITableDataAndCommit", "BM_SqliteExecSameBatch"}});
}
