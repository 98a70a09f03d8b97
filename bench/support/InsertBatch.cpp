/*
 * Times one bulk insert through the library's session and through raw SQLite, with each iteration
 * creating its file and table while the clock is paused. The raw way runs a batch text built here,
 * and before the library way is timed, a two-row trial compares that text with the library's echo.
 */
#include "support/InsertBatch.h"

#include "service/InstanceDataManager.h"
#include "support/SideBySide.h"

#include <memory>

namespace cvnbench {

using namespace CorvaneSpace;

const char* const kInsertDatabase = "bench.db";
const char* const kCreateInsertTable =
    "create table T(ID INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, a varchar(256), b integer(3));";

namespace {

// A text with a quote, so the writer doubles it, and a number that changes per row.
constexpr const char* kText = "it's a text value";
constexpr const char* kTextInSql = "'it''s a text value'";

}  // namespace

std::string insertBatchText(int rows) {
    std::string batch;
    for (int i = 0; i < rows; ++i) {
        // Row 0 gives insert into T(a,b) values('it''s a text value',0); and the next statement
        // follows without a separator, because the trial compares the texts byte for byte.
        batch += std::string("insert into T(a,b) values(") + kTextInSql + "," + std::to_string(i) + ");";
    }
    return batch;
}

ITableData insertBenchmarkRow() {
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

CVNSession* freshInsertSession(CVNService& service) {
    removeDatabase(kInsertDatabase);
    CVNSession* session = nullptr;
    require(service.createSession(kInsertDatabase, session), "open the database");
    session->addSqlStr(kCreateInsertTable);
    require(session->commit(), "create the table");
    return session;
}

void checkInsertBatchText(CVNService& service) {
    EchoSink echo;
    CVNSession* session = freshInsertSession(service);
    ITableData row = insertBenchmarkRow();
    {
        InstanceDataManager manager(session, 0);
        // Drops the echo of the table's creation, so that only the inserts are compared.
        echo.take();
        for (int i = 0; i < 2; ++i) {
            row.columnValues[1] = std::to_string(i);
            manager.addITableData(row, 0);
        }
        session->commit();
    }
    const std::string echoed = echo.take();
    delete session;
    // The echo ends with one newline that the batch text does not have.
    require(echoed == insertBatchText(2) + "\n", "the library's batch differs from the raw one");
}

void insertRowsLibrary(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    EchoSink echo;
    CVNService service;
    checkInsertBatchText(service);
    ITableData row = insertBenchmarkRow();
    for (auto _ : state) {
        state.PauseTiming();
        emptyProcessLog();
        CVNSession* session = freshInsertSession(service);
        // Held by pointer so that its destruction falls in the paused part, ahead of the session
        // it works on.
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
    countRows(state, rows);
}

void insertRowsRaw(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    // Built once before the loop, so the raw time covers running the text but not composing it.
    const std::string batch = insertBatchText(rows);
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase(kInsertDatabase);
        auto db = std::make_unique<RawDb>(kInsertDatabase);
        db->exec(kCreateInsertTable);
        state.ResumeTiming();

        // Without an explicit transaction SQLite would commit every insert on its own, and the
        // time would be mostly that of the commits.
        db->exec("BEGIN");
        db->exec(batch);
        db->exec("COMMIT");

        state.PauseTiming();
        // Closes the database while the clock is still paused.
        db.reset();
        state.ResumeTiming();
    }
    countRows(state, rows);
}

}  // namespace cvnbench
