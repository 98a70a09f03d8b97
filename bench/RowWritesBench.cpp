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

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <stdlib.h>

namespace {

namespace fs = std::filesystem;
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

// The process log grows by two lines a row; keep its file small between
// iterations (it is opened for appending, so writing goes on at the new end).
void emptyProcessLog() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("log", ec)) {
        std::error_code ignored;
        fs::resize_file(entry.path(), 0, ignored);
    }
}

void removeDatabase() {
    std::error_code ignored;
    fs::remove(kDatabase, ignored);
    fs::remove(std::string(kDatabase) + "-journal", ignored);
}

// Standard output swallowed: the commit echoes every batch it runs.
class EchoSink {
public:
    EchoSink() : previous_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~EchoSink() { std::cout.rdbuf(previous_); }
    EchoSink(const EchoSink&) = delete;
    EchoSink& operator=(const EchoSink&) = delete;
    std::string take() {
        std::string text = sink_.str();
        sink_.str(std::string());
        return text;
    }

private:
    std::ostringstream sink_;
    std::streambuf* previous_;
};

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
    removeDatabase();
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
    EchoSink echo;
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
        emptyProcessLog();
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

bool exec(sqlite3* db, const char* sql, benchmark::State& state) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        state.SkipWithError(message != nullptr ? message : "sqlite3_exec failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

void BM_SqliteExec(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    const std::string batch = batchText(rows);
    for (auto _ : state) {
        state.PauseTiming();
        removeDatabase();
        sqlite3* db = nullptr;
        sqlite3_open_v2(kDatabase, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        bool ok = exec(db, kCreateTable, state);
        state.ResumeTiming();

        ok = ok && exec(db, "BEGIN", state) && exec(db, batch.c_str(), state) && exec(db, "COMMIT", state);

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

// Prints the runs as usual and keeps each one's real time per iteration (the
// median when repeated), so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((single || median) && !run.error_occurred) {
                seconds_[run.run_name.args][run.run_name.function_name] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
            }
        }
    }

    void printRatios() const {
        std::printf("\n%10s %14s %14s %8s %16s\n", "rows", "library ms", "exec ms", "ratio", "library us/row");
        std::vector<std::pair<int, std::string>> sizes;
        for (const auto& entry : seconds_) {
            sizes.emplace_back(std::stoi(entry.first), entry.first);
        }
        std::sort(sizes.begin(), sizes.end());
        for (const auto& size : sizes) {
            const auto& times = seconds_.at(size.second);
            auto library = times.find("BM_Library");
            auto raw = times.find("BM_SqliteExec");
            if (library == times.end() || raw == times.end()) {
                continue;
            }
            std::printf("%10d %14.1f %14.1f %8.2f %16.2f\n", size.first, library->second * 1e3,
                        raw->second * 1e3, library->second / raw->second,
                        library->second * 1e6 / size.first);
        }
    }

private:
    // Keyed by the row count, then by the benchmark.
    std::map<std::string, std::map<std::string, double>> seconds_;
};

// The working folder of the run: made and entered at the start, left and
// removed at the end.
class TemporaryWorkingFolder {
public:
    TemporaryWorkingFolder() : previous_(fs::current_path()) {
        std::string pattern = (fs::temp_directory_path() / "cvn-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            fs::current_path(path_);
        }
    }
    ~TemporaryWorkingFolder() {
        fs::current_path(previous_);
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    TemporaryWorkingFolder(const TemporaryWorkingFolder&) = delete;
    TemporaryWorkingFolder& operator=(const TemporaryWorkingFolder&) = delete;
    bool ready() const { return !path_.empty(); }

private:
    fs::path previous_;
    fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TemporaryWorkingFolder folder;
    if (!folder.ready()) {
        std::fprintf(stderr, "no temporary working folder\n");
        return 1;
    }
    for (int rows : {10000, 100000, 300000}) {
        benchmark::RegisterBenchmark("BM_Library", BM_Library)->Arg(rows)->UseRealTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_SqliteExec", BM_SqliteExec)->Arg(rows)->UseRealTime()->Unit(benchmark::kMillisecond);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
