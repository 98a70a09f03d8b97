// Bulk inserts side by side: the library's way (addITableData for every row,
// then one commit) and SQLite's own way of running the same batch text
// (sqlite3_exec inside BEGIN/COMMIT), each on a fresh database file of the
// same kind. Both run in one process, so the ratio between them is read from
// one run; the table printed at the end gives it per batch size.
#include "support/SideBySide.h"

#include <memory>
#include <string>

namespace {

using namespace CorvaneSpace;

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
    cvnbench::require(service.createSession(kDatabase, session), "open the database");
    session->addSqlStr(kCreateTable);
    cvnbench::require(session->commit(), "create the table");
    return session;
}

void insertLibrary(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    cvnbench::EchoSink echo;
    CVNService service;
    ITableData row = benchmarkRow();

    // Both ways must run the same text: check it once on two rows.
    {
        CVNSession* session = freshSession(service);
        InstanceDataManager manager(session, 0);
        echo.take();
        for (int i = 0; i < 2; ++i) {
            row.columnValues[1] = std::to_string(i);
            manager.addITableData(row, 0);
        }
        session->commit();
        const std::string echoed = echo.take();
        delete session;
        cvnbench::require(echoed == batchText(2) + "\n", "the library's batch differs from the raw one");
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
    cvnbench::countRows(state, rows);
}

void insertRaw(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string batch = batchText(rows);
    for (auto _ : state) {
        state.PauseTiming();
        cvnbench::removeDatabase(kDatabase);
        auto db = std::make_unique<cvnbench::RawDb>(kDatabase);
        db->exec(kCreateTable);
        state.ResumeTiming();

        db->exec("BEGIN");
        db->exec(batch);
        db->exec("COMMIT");

        state.PauseTiming();
        db.reset();
        state.ResumeTiming();
    }
    cvnbench::countRows(state, rows);
}

// Size by size, the library next to the raw way.
const bool registered = [] {
    for (int rows : {10000, 100000, 300000}) {
        cvnbench::sideBySide("InsertRows", "Library", insertLibrary)->Arg(rows);
        cvnbench::sideBySide("InsertRows", "Raw", insertRaw)->Arg(rows);
    }
    return true;
}();

}  // namespace
